/*
 * Collects marks and labels in world coordinates and turns them into an SVG in one pass at the
 * end. Drawing calls only store shapes under an entry number and flag that entry as used; svg()
 * then sizes the band from the used entries, draws it, draws the shapes while noting the space
 * they occupy, and places labels around that space. The order matters: the band's height fixes the
 * picture's top edge, and labels can avoid only what was noted before them. Since svg() is const
 * and builds everything anew, it can be called again after more marks are added.
 */
#include "LevelPicture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "DemoRunner.h"
#include "platform/core/TextFormat.h"

using platform::Color;
using platform::Vector2;

namespace {

constexpr float kPad = 8;          // pixels around the band's contents
constexpr float kCaptionRow = 22;  // pixels
constexpr float kLegendRow = 18;   // pixels
constexpr float kSwatch = 22;      // pixels of the mark's sample
// Used both to wrap the legend and to size label boxes, so raising it spreads legend entries out
// and makes labels demand more room. Text length is counted in bytes, so a character of several
// bytes counts as several.
constexpr float kCharWidth = 0.55f;  // of the font size: the width a character takes, about
constexpr float kGap = 18;         // pixels between entries
constexpr float kClearance = 2;    // pixels kept between a label and a mark
const Color kInk{0.2f, 0.2f, 0.2f, 1};

// Bounds in world units with y pointing up. Both tests rely on x0 <= x1 and y0 <= y1, so corners
// must be put in order before a box is built. Boxes that only share an edge do not overlap.
struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

// Whether the segment a-b passes through the box (Liang-Barsky clipping).
bool crosses(Vector2 a, Vector2 b, const Box& box) {
    // The part of the segment still inside the box, as fractions of the way from a to b; each axis
    // can only narrow it. For a = (0, 0), b = (10, 0) and a box spanning x 4..6 and y -1..1, the x
    // axis leaves 0.4..0.6 and the y axis passes, so the result is true.
    float t0 = 0, t1 = 1;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float lo[2] = {box.x0 - a.x, box.y0 - a.y};
    const float hi[2] = {box.x1 - a.x, box.y1 - a.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A segment parallel to this axis's edges never enters or leaves through them, so it is
        // either outside for its whole length or unrestricted here. This also keeps the divisions
        // below away from zero.
        if (d[axis] == 0) {
            if (lo[axis] > 0 || hi[axis] < 0) return false;
            continue;
        }
        float near = lo[axis] / d[axis], far = hi[axis] / d[axis];
        // A segment running towards lower coordinates meets the high edge first.
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

// The round length in metres of a scale bar of at most 100 pixels.
float scaleLength(float ppu) {
    // Tried in rising order, so the last length that fits wins: at 40 pixels per metre, 2 m takes
    // 80 pixels and 5 m would take 200, which gives 2. The result stays 1 when none fits.
    float best = 1;
    for (float m : {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f})
        if (m * ppu <= 100) best = m;
    return best;
}

// An item of the band's flow: a legend entry, or the scale bar (a swatch as long as the bar).
struct Item {
    const LevelPicture::Entry* entry;  // null for the scale bar
    std::string label;
    float swatch;
};

// Must agree with how svg() draws an item: 6 pixels between swatch and text, and font size 12. A
// four-letter label with the usual swatch takes 22 + 6 + 26.4 + 18 = 72.4 pixels.
float itemWidth(const Item& item) {
    return item.swatch + 6 + kCharWidth * 12 * static_cast<float>(item.label.size()) + kGap;
}

// Row of each item when they are laid out left to right and wrapped at the picture's width.
std::vector<int> rowsOf(const std::vector<Item>& items, float width) {
    std::vector<int> rows;
    int row = 0;
    float x = kPad;
    for (const Item& item : items) {
        const float w = itemWidth(item);
        // The first item of a row stays there even when it is wider than the picture, so no row is
        // left empty. With a width of 200 and three items of 72.4, the third would end at 225.2,
        // past 192, and the rows are 0, 0, 1.
        if (x > kPad && x + w > width - kPad) {
            ++row;
            x = kPad;
        }
        rows.push_back(row);
        x += w;
    }
    return rows;
}

}  // namespace

// The scale divides every pixel size in svg(), so it must be above zero.
LevelPicture::LevelPicture(float minX, float minY, float maxX, float maxY, float ppu, std::string caption)
    : minX_(minX), minY_(minY), maxX_(maxX), maxY_(maxY), ppu_(ppu), caption_(std::move(caption)) {}

Color LevelPicture::color(Ink ink) {
    auto rgb = [](int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1}; };
    switch (ink) {
        case Ink::Black: return rgb(0, 0, 0);
        case Ink::Orange: return rgb(0xE6, 0x9F, 0x00);
        case Ink::SkyBlue: return rgb(0x56, 0xB4, 0xE9);
        case Ink::BluishGreen: return rgb(0x00, 0x9E, 0x73);
        case Ink::Yellow: return rgb(0xF0, 0xE4, 0x42);
        case Ink::Blue: return rgb(0x00, 0x72, 0xB2);
        case Ink::Vermillion: return rgb(0xD5, 0x5E, 0x00);
        case Ink::ReddishPurple: return rgb(0xCC, 0x79, 0xA7);
        case Ink::DarkGrey: return rgb(0x55, 0x55, 0x55);
        case Ink::Grey: return rgb(0x88, 0x88, 0x88);
        case Ink::LightGrey: return rgb(0xBB, 0xBB, 0xBB);
    }
    return rgb(0, 0, 0);
}

// The number returned is an index into both entries_ and used_, which grow together. The drawing
// methods index with it unchecked, so pass only numbers obtained from this picture.
int LevelPicture::entry(Entry::Mark mark, Ink ink, std::string label, float width) {
    entries_.push_back({mark, ink, std::move(label), width});
    used_.push_back(false);
    return static_cast<int>(entries_.size()) - 1;
}

void LevelPicture::line(int entry, Vector2 a, Vector2 b) {
    shapes_.push_back({Shape::Kind::Line, entry, {a, b}, 0});
    used_[static_cast<std::size_t>(entry)] = true;
}

void LevelPicture::polyline(int entry, const std::vector<Vector2>& points) {
    // Returns before the entry is flagged, which keeps an undrawn path out of the legend.
    if (points.size() < 2) return;
    shapes_.push_back({Shape::Kind::Polyline, entry, points, 0});
    used_[static_cast<std::size_t>(entry)] = true;
}

void LevelPicture::circle(int entry, Vector2 center, float radius) {
    shapes_.push_back({Shape::Kind::Circle, entry, {center}, radius});
    used_[static_cast<std::size_t>(entry)] = true;
}

void LevelPicture::rect(int entry, Vector2 min, Vector2 max) {
    shapes_.push_back({Shape::Kind::Rect, entry, {min, max}, 0});
    used_[static_cast<std::size_t>(entry)] = true;
}

void LevelPicture::label(Vector2 anchor, std::string text, Ink ink, float fontSize) {
    labels_.push_back({anchor, std::move(text), color(ink), fontSize});
}

bool LevelPicture::filled(const Shape& s) const {
    const Entry::Mark m = entries_[static_cast<std::size_t>(s.entry)].mark;
    return m == Entry::Mark::Disc || m == Entry::Mark::Box;
}

platform::SvgWriter LevelPicture::svg() const {
    std::vector<Item> items;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (used_[i]) items.push_back({&entries_[i], entries_[i].label, kSwatch});
    const float metres = scaleLength(ppu_);
    // The scale bar is always added, so there is at least one item and rows.back() below is valid.
    items.push_back({nullptr, platform::TextFormat::fixed(metres, 0) + " m", metres * ppu_});
    const float pictureWidth = (maxX_ - minX_) * ppu_;
    const std::vector<int> rows = rowsOf(items, pictureWidth);
    // One legend row gives 8 + 22 + 18 + 8 = 56 pixels, two give 74. The band is added above
    // maxY_, leaving the drawing's own rectangle unchanged.
    const float band = kPad + kCaptionRow + kLegendRow * static_cast<float>(rows.back() + 1) + kPad;
    const float top = maxY_ + band / ppu_;
    platform::SvgWriter svg(minX_, minY_, maxX_, top, ppu_);

    // The band, in pixels from the picture's top-left corner.
    auto at = [&](float px, float py) { return Vector2(minX_ + px / ppu_, top - py / ppu_); };
    svg.text(at(kPad, kPad + 15), caption_, kInk, 14);
    float x = kPad;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // Starts again at the left edge where rowsOf() wrapped. Both advance by itemWidth(), so
        // the positions drawn match the ones it measured.
        if (i > 0 && rows[i] != rows[i - 1]) x = kPad;
        const float mid = kPad + kCaptionRow + kLegendRow * static_cast<float>(rows[i]) + kLegendRow * 0.5f;
        const float half = 5 / ppu_;  // a 10-pixel mark
        const Vector2 centre = at(x + item.swatch * 0.5f, mid);
        using Mark = Entry::Mark;
        if (!item.entry) {
            // A bracket as long as the bar, ticks up at both ends.
            svg.polyline({at(x, mid - 4), at(x, mid + 3), at(x + item.swatch, mid + 3), at(x + item.swatch, mid - 4)},
                         kInk, 2);
        } else {
            const Color c = color(item.entry->ink);
            const float w = item.entry->width;
            switch (item.entry->mark) {
                case Mark::Line: svg.line(at(x, mid), at(x + item.swatch, mid), c, w); break;
                case Mark::Disc: svg.circle(centre, half, c, true); break;
                case Mark::Ring: svg.circle(centre, half, c, false, w); break;
                case Mark::Box: svg.rect(centre - Vector2(half, half), centre + Vector2(half, half), c, true); break;
                case Mark::Outline:
                    svg.rect(centre - Vector2(half, half), centre + Vector2(half, half), c, false, w);
                    break;
            }
        }
        svg.text(at(x + item.swatch + 6, mid + 4), item.label, kInk, 12);
        x += itemWidth(item);
    }

    // The marks, and what a label must keep clear of: the segments drawn and the boxes of filled shapes.
    std::vector<std::pair<Vector2, Vector2>> segments;
    // Parallel to segments. Labels are tested by growing their box by this amount instead of
    // thickening the segment: a 2-pixel stroke at 40 pixels per unit gives (1 + 2) / 40 = 0.075.
    std::vector<float> reach;  // half a segment's stroke and the clearance, in world units
    std::vector<Box> solids;
    const float clearance = kClearance / ppu_;
    auto segment = [&](Vector2 a, Vector2 b, float strokeWidth) {
        segments.push_back({a, b});
        reach.push_back(strokeWidth * 0.5f / ppu_ + clearance);
    };
    for (const Shape& s : shapes_) {
        const Entry& e = entries_[static_cast<std::size_t>(s.entry)];
        const Color c = color(e.ink);
        const float stroke = e.width;
        const bool fill = filled(s);
        switch (s.kind) {
            case Shape::Kind::Line:
                svg.line(s.points[0], s.points[1], c, stroke);
                segment(s.points[0], s.points[1], stroke);
                break;
            case Shape::Kind::Polyline:
                svg.polyline(s.points, c, stroke);
                for (std::size_t i = 1; i < s.points.size(); ++i) segment(s.points[i - 1], s.points[i], stroke);
                break;
            case Shape::Kind::Circle: {
                const Vector2 o = s.points[0];
                // A negative radius would turn the box below inside out, and overlaps() would then
                // miss it.
                const float r = std::fabs(s.radius);
                svg.circle(o, r, c, fill, stroke);
                if (fill) {
                    solids.push_back(Box{o.x - r, o.y - r, o.x + r, o.y + r}.grown(clearance));
                } else {
                    // An outline blocks labels only along its stroke, so a label may sit inside a
                    // ring. The ring is tested as 24 chords, which stray inward from the true
                    // circle by less than 1% of the radius.
                    constexpr int kSides = 24;
                    for (int i = 0; i < kSides; ++i) {
                        const float a0 = 6.2831853f * static_cast<float>(i) / kSides;
                        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSides;
                        segment(o + Vector2(std::cos(a0), std::sin(a0)) * r,
                                o + Vector2(std::cos(a1), std::sin(a1)) * r, stroke);
                    }
                }
                break;
            }
            case Shape::Kind::Rect: {
                // The two corners may be given in any order; they are sorted here for the box and
                // the edges.
                const Vector2 lo(std::min(s.points[0].x, s.points[1].x), std::min(s.points[0].y, s.points[1].y));
                const Vector2 hi(std::max(s.points[0].x, s.points[1].x), std::max(s.points[0].y, s.points[1].y));
                svg.rect(lo, hi, c, fill, stroke);
                if (fill) {
                    solids.push_back(Box{lo.x, lo.y, hi.x, hi.y}.grown(clearance));
                } else {
                    segment(lo, {hi.x, lo.y}, stroke);
                    segment({hi.x, lo.y}, hi, stroke);
                    segment(hi, {lo.x, hi.y}, stroke);
                    segment({lo.x, hi.y}, lo, stroke);
                }
                break;
            }
        }
    }

    // Each label takes the nearest place beside its anchor that touches no mark, no earlier label and no edge;
    // where there is none, the place that touches the fewest.
    std::vector<Box> placed;
    // Labels are placed in the order they were added, so earlier ones get the first choice of
    // room.
    for (const Label& l : labels_) {
        const float w = kCharWidth * l.size * static_cast<float>(l.text.size()) / ppu_;
        const float ascent = 0.8f * l.size / ppu_, descent = 0.25f * l.size / ppu_;
        auto boxAt = [&](float left, float baseline) { return Box{left, baseline - descent, left + w, baseline + ascent}; };
        auto collisions = [&](const Box& b) {
            int n = 0;
            // Leaving the drawing costs as much as a hundred collisions, so a place over three
            // marks still beats a clear one outside. The upper limit is maxY_, not top, which
            // keeps labels out of the band.
            if (b.x0 < minX_ || b.x1 > maxX_ || b.y0 < minY_ || b.y1 > maxY_) n += 100;
            for (std::size_t i = 0; i < segments.size(); ++i)
                if (crosses(segments[i].first, segments[i].second, b.grown(reach[i]))) ++n;
            for (const Box& s : solids) n += s.overlaps(b) ? 1 : 0;
            for (const Box& p : placed) n += p.overlaps(b) ? 1 : 0;
            return n;
        };
        const Vector2 a = l.anchor;
        // At size 12 the ascent is 9.6 pixels and the descent 3, so the baseline goes 3.3 pixels
        // below the anchor and the box reaches 6.3 pixels either way.
        const float middle = a.y - (ascent - descent) * 0.5f;  // baseline of a label centred on the anchor
        Box best{};
        int fewest = -1;
        // Rings of growing distance, each trying right, left, above, below and then the four
        // diagonals. At most 72 places are tried per label, each against everything noted so far.
        for (float gapPx : {3.0f, 8.0f, 14.0f, 22.0f, 32.0f, 45.0f, 60.0f, 80.0f, 105.0f}) {
            const float g = gapPx / ppu_;
            const Box candidates[] = {boxAt(a.x + g, middle),
                                      boxAt(a.x - g - w, middle),
                                      boxAt(a.x - w * 0.5f, a.y + g + descent),
                                      boxAt(a.x - w * 0.5f, a.y - g - ascent),
                                      boxAt(a.x + g, a.y + g + descent),
                                      boxAt(a.x + g, a.y - g - ascent),
                                      boxAt(a.x - g - w, a.y + g + descent),
                                      boxAt(a.x - g - w, a.y - g - ascent)};
            for (const Box& b : candidates) {
                const int n = collisions(b);
                // Negative means nothing has been judged yet, so the first candidate is always
                // taken. The strict comparison lets the nearer and earlier place win a tie.
                if (fewest < 0 || n < fewest) {
                    fewest = n;
                    best = b;
                }
                if (n == 0) break;
            }
            if (fewest == 0) break;
        }
        placed.push_back(best);
        // boxAt() put the bottom of the box one descent below the baseline; adding it back gives
        // the baseline to write on.
        svg.text({best.x0, best.y0 + descent}, l.text, l.color, l.size);
    }
    return svg;
}

bool LevelPicture::save(DemoRunner& run, const std::string& path) const {
    // savePicture() has already recorded the failure, so the timeline gets a line only for a
    // picture that was written.
    if (!run.savePicture(svg(), path)) return false;
    run.note("picture written to " + path);
    return true;
}
