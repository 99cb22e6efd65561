#include "LevelPicture.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr float kPad = 8;           // pixels around the band's contents
constexpr float kCaptionRow = 22;   // pixels
constexpr float kLegendRow = 18;    // pixels
constexpr float kSwatch = 22;       // pixels of the mark's sample
constexpr float kCharWidth = 6.5f;  // pixels a character of 12-pixel text takes, about
constexpr float kGap = 18;          // pixels between entries

float entryWidth(const LevelPicture::Entry& e) {
    return kSwatch + 6 + kCharWidth * static_cast<float>(e.label.size()) + kGap;
}

// Row of each entry when they are laid out left to right and wrapped at the picture's width.
std::vector<int> rowsOf(const std::vector<LevelPicture::Entry>& legend, float width) {
    std::vector<int> rows;
    int row = 0;
    float x = kPad;
    for (const auto& e : legend) {
        const float w = entryWidth(e);
        if (x > kPad && x + w > width - kPad) {
            ++row;
            x = kPad;
        }
        rows.push_back(row);
        x += w;
    }
    return rows;
}

float bandHeight(const std::vector<LevelPicture::Entry>& legend, float width) {
    const std::vector<int> rows = rowsOf(legend, width);
    const int count = rows.empty() ? 0 : rows.back() + 1;
    return kPad + kCaptionRow + kLegendRow * static_cast<float>(count) + kPad;
}

}  // namespace

LevelPicture::LevelPicture(float minX, float minY, float maxX, float maxY, float ppu, const std::string& caption,
                           const std::vector<Entry>& legend)
    : svg_(minX, minY, maxX, maxY + bandHeight(legend, (maxX - minX) * ppu) / ppu, ppu) {
    using platform::Vector2;
    const float width = svg_.widthPixels();
    const float top = maxY + bandHeight(legend, width) / ppu;
    // Band positions in pixels from the picture's top-left corner, as world points.
    auto at = [&](float px, float py) { return Vector2(minX + px / ppu, top - py / ppu); };
    const platform::Color ink{0.2f, 0.2f, 0.2f, 1};
    svg_.text(at(kPad, kPad + 15), caption, ink, 14);
    const std::vector<int> rows = rowsOf(legend, width);
    float x = kPad;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const Entry& e = legend[i];
        if (i > 0 && rows[i] != rows[i - 1]) x = kPad;
        const float mid = kPad + kCaptionRow + kLegendRow * static_cast<float>(rows[i]) + kLegendRow * 0.5f;
        const float half = 5 / ppu;  // a 10-pixel mark
        const Vector2 centre = at(x + kSwatch * 0.5f, mid);
        switch (e.mark) {
            case Entry::Mark::Line: svg_.line(at(x, mid), at(x + kSwatch, mid), e.color, 3); break;
            case Entry::Mark::Disc: svg_.circle(centre, half, e.color, true); break;
            case Entry::Mark::Ring: svg_.circle(centre, half, e.color, false, 2); break;
            case Entry::Mark::Box: svg_.rect(centre - Vector2(half, half), centre + Vector2(half, half), e.color, true); break;
            case Entry::Mark::Outline:
                svg_.rect(centre - Vector2(half, half), centre + Vector2(half, half), e.color, false, 2);
                break;
        }
        svg_.text(at(x + kSwatch + 6, mid + 4), e.label, ink, 12);
        x += entryWidth(e);
    }
}
