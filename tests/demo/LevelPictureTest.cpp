// Every picture a level writes explains itself: a caption and a legend in a band above the drawing, and every
// colour of a drawn mark named in the legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelPicture.h"
#include "LevelRegistry.h"
#include "platform/storage/TempDataDirectory.h"

namespace {

struct Element {
    std::string tag, colour, text;
    float top = 0, bottom = 0;
    bool filled = false;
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
        e.filled = !attribute(line, "fill").empty() && attribute(line, "fill") != "none";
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
        {"arena", false, "arena, top view (x right, z up)", {"finisher spot", "player's path", "enemy's track"}},
        {"traversal", false, "traversal, top view (x right, z up)",
         {"aim line, camera to target, when locked", "grapple line as drawn at the attach", "rope curve",
          "rope volume (mount trigger)", "player's path"}},
        {"traversal", true, "traversal, side view (z right, y up)", {"player's start", "grapple ledge", "grapple post (marked grappleable)"}},
        {"ropes", false, "rope course, top view (x right, z up)", {"ride on a rope", "mount", "dismount"}},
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

TEST(LevelPicture, EveryPictureOfEveryLevelHasAScaleOneColourPerKindOfMarkAndSaysWhereItWasWritten) {
    platform::TempDataDirectory data;
    for (const DemoLevel& level : demoLevels()) {
        std::vector<std::string> variants{""};
        variants.insert(variants.end(), level.variants.begin(), level.variants.end());
        for (const std::string& variant : variants)
            for (const bool side : {false, true}) {
                if (!(side ? level.sidePicture : level.topPicture)) continue;
                SCOPED_TRACE(level.name + " " + variant + (side ? " side" : " top"));
                const std::filesystem::path file = data.path() / (level.name + variant + (side ? "-side" : "") + ".svg");
                DemoOptions options;
                options.quiet = true;
                options.variant = variant;
                (side ? options.sideSvgPath : options.svgPath) = file.string();
                DemoRunner runner(options);
                ASSERT_EQ(runDemoLevel(level, runner), 0);
                EXPECT_GE(runner.timeline().find("picture written to " + file.string()), 0);
                const std::vector<Element> all = elements(file);
                ASSERT_FALSE(all.empty());
                if (variant == "cancel") {
                    EXPECT_NE(all.front().text.find("variant cancel"), std::string::npos);
                }
                // The band's marks: no two entries of one kind of mark in one colour; the last is the scale bar.
                std::set<std::string> kinds;
                std::string last;
                for (std::size_t i = 1; i + 1 < all.size() && all[i].tag != "text" && all[i + 1].tag == "text" &&
                                        all[i + 1].colour == all.front().colour;
                     i += 2) {
                    EXPECT_TRUE(kinds.insert(all[i].tag + (all[i].filled ? " filled " : " ") + all[i].colour).second)
                        << all[i + 1].text << ": its mark and colour are another entry's";
                    last = all[i + 1].text;
                }
                EXPECT_TRUE(std::regex_match(last, std::regex("[0-9]+ m"))) << last;
            }
    }
}

namespace {
struct TextBox {
    float x0, y0, x1, y1;
};

// Where each label lies in the picture, in pixels, from its position and length.
std::vector<TextBox> labelBoxes(const std::string& svg) {
    std::vector<TextBox> out;
    std::istringstream in(svg);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("<text", 0) != 0) continue;
        const float x = number(line, "x"), y = number(line, "y"), size = number(line, "font-size");
        const std::size_t length = line.rfind("</text>") - line.find('>') - 1;
        out.push_back({x, y - 0.75f * size, x + 0.5f * size * static_cast<float>(length), y + 0.2f * size});
    }
    return out;
}
}  // namespace

TEST(LevelPicture, LabelsKeepClearOfTheMarksAndOfEachOtherAndTheLegendNamesOnlyWhatWasDrawn) {
    using Mark = LevelPicture::Entry::Mark;
    // 10 m by 10 m at 20 pixels a metre; a line across and a disc on the anchor of both labels.
    LevelPicture picture(0, 0, 10, 10, 20, "caption");
    using Ink = LevelPicture::Ink;
    const int road = picture.entry(Mark::Line, Ink::Vermillion, "road", 3);
    const int stone = picture.entry(Mark::Disc, Ink::Black, "stone");
    const int unused = picture.entry(Mark::Ring, Ink::BluishGreen, "never drawn");
    picture.line(road, {0, 5}, {10, 5});
    picture.circle(stone, {5, 5}, 0.5f);
    picture.polyline(unused, {{1, 1}});  // one point draws nothing
    picture.label({5, 5}, "first label");
    picture.label({5, 5}, "second label");
    const std::string svg = picture.svg().str();
    EXPECT_EQ(svg.find("never drawn"), std::string::npos);
    EXPECT_NE(svg.find(">road<"), std::string::npos);
    EXPECT_NE(svg.find(">5 m<"), std::string::npos);  // 100 pixels, the longest round bar that fits

    const std::vector<TextBox> boxes = labelBoxes(svg);
    ASSERT_GE(boxes.size(), 2u);
    const TextBox a = boxes[boxes.size() - 2], b = boxes.back();
    // The line is drawn at y = picture height - 5 m; the disc around it.
    const float height = picture.svg().heightPixels();
    const float lineY = height - 5 * 20, discLeft = 5 * 20 - 10, discRight = 5 * 20 + 10;
    for (const TextBox& t : {a, b}) {
        EXPECT_FALSE(t.y0 < lineY + 1.5f && t.y1 > lineY - 1.5f) << "a label lies on the line";
        EXPECT_FALSE(t.x0 < discRight && t.x1 > discLeft && t.y0 < lineY + 10 && t.y1 > lineY - 10)
            << "a label lies on the disc";
    }
    EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) << "the labels overlap";
}

TEST(LevelPicture, EachStretchOfWalkingOnTheRopeCourseIsALineOfItsOwn) {
    platform::TempDataDirectory data;
    for (const char* name : {"ropes", "traversal"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = data.path() / (std::string(name) + ".svg");
        DemoOptions options;
        options.quiet = true;
        options.svgPath = file.string();
        DemoRunner runner(options);
        ASSERT_EQ(runDemoLevel(*findDemoLevel(name), runner), 0);
        // The walk's colour is its legend swatch's, the mark just before its label.
        const std::vector<Element> all = elements(file);
        std::string walk;
        for (std::size_t i = 1; i < all.size(); ++i)
            if (all[i].tag == "text" && all[i].text == "walk on the course") walk = all[i - 1].colour;
        ASSERT_FALSE(walk.empty());
        std::ifstream in(file);
        int stretches = 0;
        float longest = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("<polyline", 0) != 0 || attribute(line, "stroke") != walk) continue;
            ++stretches;
            std::istringstream points(attribute(line, "points"));
            float px = 0, py = 0;
            bool first = true;
            for (std::string p; points >> p;) {
                const float x = std::stof(p.substr(0, p.find(','))), y = std::stof(p.substr(p.find(',') + 1));
                if (!first) longest = std::max(longest, std::hypot(x - px, y - py));
                first = false;
                px = x;
                py = y;
            }
        }
        // Walking in, between the ropes, and away from the first: no segment jumps across a ride (metres apart).
        EXPECT_GE(stretches, 2);
        EXPECT_LT(longest, 20.0f) << "pixels between two points of a walk";
    }
}
