#pragma once
#include <string>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/ui/Color.h"

namespace platform {

/// Builds an SVG picture of a world rectangle. Coordinates and radii are in world units; +y goes up in the
/// picture. Stroke widths and font sizes are in picture pixels. Elements with non-finite values are skipped.
class SvgWriter {
public:
    /// The picture covers [minX, maxX] x [minY, maxY]; an empty range grows to one unit, a non-positive
    /// scale reads 1 pixel per unit.
    SvgWriter(float minX, float minY, float maxX, float maxY, float pixelsPerUnit);

    /// A segment between two world points.
    void line(Vector2 a, Vector2 b, Color color, float width = 1);
    /// An open path through the points (fewer than two points draw nothing).
    void polyline(const std::vector<Vector2>& points, Color color, float width = 1);
    /// A circle outline, or a disc when filled.
    void circle(Vector2 center, float radius, Color color, bool filled = false, float width = 1);
    /// An axis-aligned rectangle between two corners.
    void rect(Vector2 min, Vector2 max, Color color, bool filled = false, float width = 1);
    /// Text whose baseline starts at pos; the text is escaped for XML.
    void text(Vector2 pos, const std::string& content, Color color, float fontSize = 12);

    /// The whole document.
    std::string str() const;
    /// Writes the document to path as AtomicFile does: a regular file (or a link to one) through a temporary of
    /// a unique name beside it, renamed over it; a pipe, a character device or standard output directly. A new
    /// file is 0666 less the umask, a replaced one keeps its mode. On failure logs a warning, leaves no temporary
    /// file and returns false.
    bool save(const std::string& path) const;
    /// Like save(path) but logs nothing: on failure sets reason (the system's error text) and returns false.
    bool save(const std::string& path, std::string& reason) const;

    /// Picture width in pixels.
    float widthPixels() const { return (maxX_ - minX_) * ppu_; }
    /// Picture height in pixels.
    float heightPixels() const { return (maxY_ - minY_) * ppu_; }

private:
    float px(float x) const { return (x - minX_) * ppu_; }
    float py(float y) const { return (maxY_ - y) * ppu_; }
    static std::string paint(Color c);

    float minX_, minY_, maxX_, maxY_, ppu_;
    std::string body_;
};

}  // namespace platform
