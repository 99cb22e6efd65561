#pragma once
#include <string>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/render/SvgWriter.h"
#include "platform/ui/Color.h"

class DemoRunner;

/// A picture of a level: the world rectangle of the drawing with a band above it that holds the caption, a
/// legend naming each colour and kind of mark and a scale bar in metres, so that none of them lies on the drawing.
/// Marks are drawn through a legend entry, in its colour and stroke width, so the legend's sample looks like the
/// marks; the legend names only the entries something was drawn with. Labels are placed when the picture is
/// finished, clear of the marks and of each other where the drawing leaves room.
class LevelPicture {
public:
    /// The colours a picture may use: the Okabe-Ito set, whose colours stay apart under protanopia and
    /// deuteranopia, and greys. Yellow is pale on white: only for filled marks.
    enum class Ink {
        Black,
        Orange,
        SkyBlue,
        BluishGreen,
        Yellow,
        Blue,
        Vermillion,
        ReddishPurple,
        DarkGrey,
        Grey,
        LightGrey
    };
    static platform::Color color(Ink ink);

    /// One kind of mark in the legend.
    struct Entry {
        enum class Mark { Line, Disc, Ring, Box, Outline };
        Mark mark;
        Ink ink;
        std::string label;
        float width;  // pixels of the stroke of lines and outlines
    };

    LevelPicture(float minX, float minY, float maxX, float maxY, float pixelsPerUnit, std::string caption);

    /// Declares a legend entry (in legend order) and returns its number for the marks drawn with it.
    int entry(Entry::Mark mark, Ink ink, std::string label, float width = 2);

    /// Marks in world coordinates, in the entry's colour and width. Circles and rectangles are filled for Disc and
    /// Box entries, outlines otherwise. What draws nothing (a path of fewer than two points) leaves its entry unused.
    void line(int entry, platform::Vector2 a, platform::Vector2 b);
    void polyline(int entry, const std::vector<platform::Vector2>& points);
    void circle(int entry, platform::Vector2 center, float radius);
    void rect(int entry, platform::Vector2 min, platform::Vector2 max);
    /// Text naming something at `anchor`, placed beside it at the end.
    void label(platform::Vector2 anchor, std::string text, Ink ink = Ink::Black, float fontSize = 12);

    /// The finished picture: band, marks, then the labels.
    platform::SvgWriter svg() const;
    /// Writes the picture and says so in the run's timeline; a picture that cannot be written fails the run.
    bool save(DemoRunner& run, const std::string& path) const;

private:
    struct Shape {
        enum class Kind { Line, Polyline, Circle, Rect } kind;
        int entry;
        std::vector<platform::Vector2> points;  // the line's ends, the path, the centre, or the two corners
        float radius;
    };
    struct Label {
        platform::Vector2 anchor;
        std::string text;
        platform::Color color;
        float size;
    };

    bool filled(const Shape& s) const;

    float minX_, minY_, maxX_, maxY_, ppu_;
    std::string caption_;
    std::vector<Entry> entries_;
    std::vector<bool> used_;
    std::vector<Shape> shapes_;
    std::vector<Label> labels_;
};
