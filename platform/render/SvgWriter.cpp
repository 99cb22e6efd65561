/*
 * Turns drawing calls in world units into SVG text. The constructor fixes the world rectangle and
 * scale; the drawing methods then check their numbers, map points to pixels with px and py, and
 * append one element to body_. Elements keep call order, so later ones paint over earlier ones.
 * str wraps body_ in a header and closing tag without changing it, so drawing may go on after a
 * save. Saving hands that text to AtomicFile.
 */
#include "platform/render/SvgWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/storage/AtomicFile.h"

namespace platform {

namespace {
bool finite(float v) { return std::isfinite(v); }
bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The finite test comes before the clamp because a NaN would pass through std::clamp and lround
// has no defined result for it. NaN and either infinity give 0; 0.5 gives 127.5, rounded to 128.
int channel(float v) { return static_cast<int>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); }

// Works byte by byte, which leaves UTF-8 intact: the bytes of a multibyte character are all 0x80
// or above and match no case.
std::string escape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += ch;
        }
    }
    return out;
}
}  // namespace

// The minimums are settled first because the maximums are compared with them and fall back on
// them: minX 2 with maxX 2 gives the range 2 to 3.
SvgWriter::SvgWriter(float minX, float minY, float maxX, float maxY, float pixelsPerUnit) {
    minX_ = finite(minX) ? minX : 0.0f;
    minY_ = finite(minY) ? minY : 0.0f;
    maxX_ = finite(maxX) && maxX > minX_ ? maxX : minX_ + 1.0f;
    maxY_ = finite(maxY) && maxY > minY_ ? maxY : minY_ + 1.0f;
    ppu_ = finite(pixelsPerUnit) && pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
}

// Carries no alpha; callers write it as a separate opacity attribute.
std::string SvgWriter::paint(Color c) {
    return fmt::format("rgb({},{},{})", channel(c.r), channel(c.g), channel(c.b));
}

void SvgWriter::line(Vector2 a, Vector2 b, Color color, float width) {
    if (!finite(a) || !finite(b) || !finite(width)) return;
    body_ += fmt::format(
        "<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\" stroke=\"{}\" stroke-opacity=\"{:.3f}\" "
        "stroke-width=\"{:.2f}\"/>\n",
        px(a.x), py(a.y), px(b.x), py(b.y), paint(color), std::clamp(color.a, 0.0f, 1.0f), width);
}

void SvgWriter::polyline(const std::vector<Vector2>& points, Color color, float width) {
    if (points.size() < 2 || !finite(width)) return;
    // One non-finite point drops the whole path, since leaving out just that point would join its
    // neighbours by a false segment.
    if (!std::all_of(points.begin(), points.end(), [](Vector2 p) { return finite(p); })) return;
    std::string pts;
    for (Vector2 p : points) pts += fmt::format("{}{:.2f},{:.2f}", pts.empty() ? "" : " ", px(p.x), py(p.y));
    body_ += fmt::format(
        "<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-opacity=\"{:.3f}\" stroke-width=\"{:.2f}\"/>\n",
        pts, paint(color), std::clamp(color.a, 0.0f, 1.0f), width);
}

void SvgWriter::circle(Vector2 center, float radius, Color color, bool filled, float width) {
    if (!finite(center) || !finite(radius) || !finite(width)) return;
    // A negative radius counts as its magnitude, as SVG does not allow a negative r. Only the
    // radius is scaled; width is already in pixels.
    float r = std::fabs(radius) * ppu_;
    float alpha = std::clamp(color.a, 0.0f, 1.0f);
    if (filled)
        body_ += fmt::format("<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\" fill=\"{}\" fill-opacity=\"{:.3f}\"/>\n",
                             px(center.x), py(center.y), r, paint(color), alpha);
    else
        body_ += fmt::format(
            "<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\" fill=\"none\" stroke=\"{}\" stroke-opacity=\"{:.3f}\" "
            "stroke-width=\"{:.2f}\"/>\n",
            px(center.x), py(center.y), r, paint(color), alpha, width);
}

void SvgWriter::rect(Vector2 min, Vector2 max, Color color, bool filled, float width) {
    if (!finite(min) || !finite(max) || !finite(width)) return;
    // SVG places a rectangle by its top left corner, and py flips the axis, so the larger world y
    // gives the top. With maxY_ 10 and 10 pixels per unit, corners at y 1 and 3 give y 70 and
    // height 20. The corners may come in either order.
    float x = px(std::min(min.x, max.x)), y = py(std::max(min.y, max.y));
    float w = std::fabs(max.x - min.x) * ppu_, h = std::fabs(max.y - min.y) * ppu_;
    float alpha = std::clamp(color.a, 0.0f, 1.0f);
    if (filled)
        body_ += fmt::format(
            "<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" fill=\"{}\" fill-opacity=\"{:.3f}\"/>\n",
            x, y, w, h, paint(color), alpha);
    else
        body_ += fmt::format(
            "<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\" fill=\"none\" stroke=\"{}\" "
            "stroke-opacity=\"{:.3f}\" stroke-width=\"{:.2f}\"/>\n",
            x, y, w, h, paint(color), alpha, width);
}

void SvgWriter::text(Vector2 pos, const std::string& content, Color color, float fontSize) {
    if (!finite(pos) || !finite(fontSize)) return;
    body_ += fmt::format(
        "<text x=\"{:.2f}\" y=\"{:.2f}\" font-family=\"sans-serif\" font-size=\"{:.1f}\" fill=\"{}\" "
        "fill-opacity=\"{:.3f}\">{}</text>\n",
        px(pos.x), py(pos.y), fontSize, paint(color), std::clamp(color.a, 0.0f, 1.0f), escape(content));
}

std::string SvgWriter::str() const {
    // The size attributes are rounded up to whole pixels while the viewBox keeps the fraction: a
    // width of 10.5 gives 11 and 10.50.
    float w = widthPixels(), h = heightPixels();
    return fmt::format(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{:.0f}\" height=\"{:.0f}\" "
               "viewBox=\"0 0 {:.2f} {:.2f}\">\n"
               "<rect x=\"0\" y=\"0\" width=\"{:.2f}\" height=\"{:.2f}\" fill=\"white\"/>\n",
               std::ceil(w), std::ceil(h), w, h, w, h) +
           body_ + "</svg>\n";
}

bool SvgWriter::save(const std::string& path) const {
    std::string reason;
    if (save(path, reason)) return true;
    Log::warning("[SvgWriter] Could not write \"" + path + "\".");
    return false;
}

bool SvgWriter::save(const std::string& path, std::string& reason) const {
    AtomicFile::Error error;
    if (AtomicFile(path).write(str(), 0666, error)) return true;
    // Only the system's text is passed on, not the step that failed; on success the caller's
    // string is left untouched.
    reason = error.reason;
    return false;
}

}  // namespace platform
