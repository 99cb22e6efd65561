#pragma once
#include <string>
#include <vector>

#include "platform/render/SvgWriter.h"
#include "platform/ui/Color.h"

/// A picture of a level: the world rectangle of the drawing with a band above it that holds the caption and a
/// legend naming each colour and kind of mark, so that neither lies on the drawing.
class LevelPicture {
public:
    /// One kind of mark in the legend.
    struct Entry {
        enum class Mark { Line, Disc, Ring, Box, Outline };
        Mark mark;
        platform::Color color;
        std::string label;
    };

    LevelPicture(float minX, float minY, float maxX, float maxY, float pixelsPerUnit, const std::string& caption,
                 const std::vector<Entry>& legend);

    /// The picture to draw on, in world coordinates of the rectangle given.
    platform::SvgWriter& svg() { return svg_; }
    const platform::SvgWriter& svg() const { return svg_; }

private:
    platform::SvgWriter svg_;
};
