// Every picture a level writes explains itself: a caption and a legend in a band above the drawing, and every
// colour of a drawn mark named in the legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelRegistry.h"
#include "platform/storage/TempDataDirectory.h"

namespace {

struct Element {
    std::string tag, colour, text;
    float top = 0, bottom = 0;
};

std::string attribute(const std::string& line, const std::string& name) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(" " + name + "=\"([^\"]*)\"")) ? m[1].str() : std::string();
}

float number(const std::string& line, const std::string& name) { return std::stof(attribute(line, name)); }

// The picture's elements after its background, with their vertical extent in pixels.
std::vector<Element> elements(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Element> out;
    std::string line;
    int skipped = 0;
    while (std::getline(in, line)) {
        if (line.rfind("<?xml", 0) == 0 || line.rfind("<svg", 0) == 0 || line == "</svg>") continue;
        if (skipped++ == 0) continue;  // the white background
        Element e;
        e.tag = line.substr(1, line.find(' ') - 1);
        e.colour = attribute(line, e.tag == "text" ? "fill" : "stroke");
        if (e.colour.empty()) e.colour = attribute(line, "fill");
        if (e.tag == "line") {
            e.top = std::min(number(line, "y1"), number(line, "y2"));
            e.bottom = std::max(number(line, "y1"), number(line, "y2"));
        } else if (e.tag == "polyline") {
            std::istringstream points(attribute(line, "points"));
            std::string p;
            e.top = 1e9f;
            e.bottom = -1e9f;
            while (points >> p) {
                const float y = std::stof(p.substr(p.find(',') + 1));
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
        } else if (e.tag == "circle") {
            e.top = number(line, "cy") - number(line, "r");
            e.bottom = number(line, "cy") + number(line, "r");
        } else if (e.tag == "rect") {
            e.top = number(line, "y");
            e.bottom = e.top + number(line, "height");
        } else if (e.tag == "text") {
            e.top = number(line, "y") - number(line, "font-size");
            e.bottom = number(line, "y") + 0.3f * number(line, "font-size");
            e.text = line.substr(line.find('>') + 1, line.rfind("</text>") - line.find('>') - 1);
            for (std::size_t at; (at = e.text.find("&apos;")) != std::string::npos;) e.text.replace(at, 6, "'");
        }
        out.push_back(e);
    }
    return out;
}

struct PictureCase {
    const char* level;
    bool side;
    std::string caption;
    std::vector<std::string> labels;  // some of the legend's labels
};

}  // namespace

TEST(LevelPicture, CaptionAndLegendLieAboveTheDrawingAndNameEveryColourDrawn) {
    const std::vector<PictureCase> cases{
        {"arena", false, "arena, top view (x across, z up)", {"finisher spot", "player's path", "enemy's track"}},
        {"traversal", false, "traversal, top view (x across, z up)",
         {"aim line, camera to target, when locked", "grapple line as drawn at the attach", "rope curve",
          "rope volume (mount trigger)", "player's path"}},
        {"traversal", true, "traversal, side view (z across, y up)", {"player's start", "grapple ledge or point"}},
        {"ropes", false, "rope course, top view (x across, z up)", {"ride on a rope", "mount", "dismount"}},
        {"menu", false, "yard, top view (x right, z up)", {"generated wire", "partner's trigger volume"}},
        {"menu", true, "wire between the posts, side view (x right, y up)", {"sag below that line"}},
    };
    platform::TempDataDirectory data;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.side ? " side" : " top"));
        const std::filesystem::path file = data.path() / "picture.svg";
        DemoOptions options;
        options.quiet = true;
        (c.side ? options.sideSvgPath : options.svgPath) = file.string();
        DemoRunner runner(options);
        ASSERT_EQ(runDemoLevel(*findDemoLevel(c.level), runner), 0);
        const std::vector<Element> all = elements(file);
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.front().text, c.caption);

        // The band: the caption, then a mark and a label for each entry, all before the drawing.
        std::size_t band = 1;
        std::set<std::string> named;
        while (band + 1 < all.size() && all[band].tag != "text" && all[band + 1].tag == "text" &&
               all[band + 1].colour == all.front().colour) {
            named.insert(all[band].colour);
            band += 2;
        }
        std::vector<std::string> labels;
        float bandBottom = 0;
        for (std::size_t i = 0; i < band; ++i) {
            bandBottom = std::max(bandBottom, all[i].bottom);
            if (all[i].tag == "text") labels.push_back(all[i].text);
        }
        for (const std::string& label : c.labels)
            EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << label;

        ASSERT_LT(band, all.size()) << "nothing drawn";
        for (std::size_t i = band; i < all.size(); ++i) {
            const Element& e = all[i];
            EXPECT_GE(e.top, bandBottom) << e.tag << " " << e.text << " reaches into the caption and legend";
            if (e.tag != "text") {
                EXPECT_TRUE(named.count(e.colour)) << e.tag << " in " << e.colour << " not in the legend";
            }
        }
    }
}
