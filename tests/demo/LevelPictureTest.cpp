// Every picture a level writes explains itself: a caption and a legend in a band above the drawing, and every
// colour of a drawn mark named in the legend. What it draws and names is what the run did by the time it ended,
// in colours that stay apart for the colour-blind.
#include <gmock/gmock.h>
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
    std::string stroke;  // the stroke's width, of a mark that is not filled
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
        if (!e.filled) e.stroke = attribute(line, "stroke-width");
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
        {"traversal",
         false,
         "traversal, top view (x right, z up)",
         {"aim line, camera to target, when locked", "grapple line as drawn at the attach", "rope curve",
          "rope volume (mount trigger)", "player's path"}},
        {"traversal",
         true,
         "traversal, side view (z right, y up)",
         {"player's start", "grapple ledge", "grapple post (marked grappleable)"}},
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

namespace {

// A picture of one run, split into its band (caption, legend, scale) and its drawing.
struct Picture {
    std::string name;  // level, variant, view and time, for the failure messages
    std::string caption;
    std::vector<Element> swatches;     // a legend entry's sample, then the scale bar last
    std::vector<std::string> legend;   // the label of each sample
    std::vector<Element> marks;        // the drawing's marks
    std::vector<std::string> labels;   // the drawing's labels
    std::vector<std::string> colours;  // every colour used, text included
};

Picture read(const std::filesystem::path& file, std::string name) {
    Picture p;
    p.name = std::move(name);
    const std::vector<Element> all = elements(file);
    if (all.empty()) return p;
    p.caption = all.front().text;
    std::size_t i = 1;
    for (; i + 1 < all.size() && all[i].tag != "text" && all[i + 1].tag == "text" &&
           all[i + 1].colour == all.front().colour;
         i += 2) {
        p.swatches.push_back(all[i]);
        p.legend.push_back(all[i + 1].text);
    }
    for (; i < all.size(); ++i) (all[i].tag == "text" ? p.labels.push_back(all[i].text) : p.marks.push_back(all[i]));
    for (const Element& e : all) p.colours.push_back(e.colour);
    return p;
}

// What tells a kind of mark apart in a picture: its shape (a path is a line), fill, colour and stroke width.
std::string kindOf(const Element& e) {
    return (e.tag == "polyline" ? std::string("line") : e.tag) + (e.filled ? " filled " : " stroked ") + e.colour +
           (e.filled ? "" : " " + e.stroke);
}

// Every picture of every level and variant, before the first frame, when the menu's yard has just loaded, and at
// the end of the level's own length.
const std::vector<Picture>& everyPicture() {
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> out;
        platform::TempDataDirectory data;
        for (const DemoLevel& level : demoLevels()) {
            std::vector<std::string> variants{""};
            variants.insert(variants.end(), level.variants.begin(), level.variants.end());
            for (const std::string& variant : variants)
                for (const auto& [seconds, at] :
                     {std::pair<float, const char*>{0.0f, "at 0 s"}, {4.3f, "at 4.3 s"}, {-1.0f, "at the end"}}) {
                    DemoOptions options;
                    options.quiet = true;
                    options.variant = variant;
                    options.seconds = seconds;
                    const std::filesystem::path top = data.path() / "top.svg", side = data.path() / "side.svg";
                    if (level.topPicture) options.svgPath = top.string();
                    if (level.sidePicture) options.sideSvgPath = side.string();
                    if (options.svgPath.empty() && options.sideSvgPath.empty()) continue;
                    DemoRunner runner(options);
                    EXPECT_EQ(runDemoLevel(level, runner), 0) << level.name << " " << variant << " " << seconds;
                    const std::string name = level.name + (variant.empty() ? "" : " " + variant) + ", " + at;
                    if (level.topPicture) out.push_back(read(top, name + ", top view"));
                    if (level.sidePicture) out.push_back(read(side, name + ", side view"));
                }
        }
        return out;
    }();
    return pictures;
}

const Picture* findPicture(const std::string& name) {
    for (const Picture& p : everyPicture())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace

TEST(LevelPicture, EachLegendEntryIsAKindOfMarkDrawnAndEachMarkLooksLikeItsEntry) {
    for (const Picture& p : everyPicture()) {
        SCOPED_TRACE(p.name);
        ASSERT_FALSE(p.swatches.empty());
        std::set<std::string> drawn, named;
        for (const Element& m : p.marks) drawn.insert(kindOf(m));
        for (std::size_t i = 0; i + 1 < p.swatches.size(); ++i) {  // the last is the scale bar
            named.insert(kindOf(p.swatches[i]));
            EXPECT_TRUE(drawn.count(kindOf(p.swatches[i]))) << p.legend[i] << ": in the legend, not drawn";
        }
        for (const Element& m : p.marks)
            EXPECT_TRUE(named.count(kindOf(m))) << kindOf(m) << ": drawn, but no legend entry looks like it";
    }
}

TEST(LevelPicture, EveryColourIsOneOfThePaletteOrAGrey) {
    // The Okabe-Ito colours: they stay apart under protanopia and deuteranopia.
    const std::set<std::string> palette{"rgb(0,0,0)",      "rgb(230,159,0)", "rgb(86,180,233)", "rgb(0,158,115)",
                                        "rgb(240,228,66)", "rgb(0,114,178)", "rgb(213,94,0)",   "rgb(204,121,167)"};
    const std::regex grey("rgb\\(([0-9]+),\\1,\\1\\)");
    for (const Picture& p : everyPicture()) {
        SCOPED_TRACE(p.name);
        for (const std::string& c : p.colours)
            EXPECT_TRUE(palette.count(c) || std::regex_match(c, grey) || c == "white") << c;
    }
}

TEST(LevelPicture, EveryNumberWrittenInAPictureHasItsUnit) {
    const std::regex measured("[0-9]+(\\.[0-9]+)? (m|s)\\b");
    for (const Picture& p : everyPicture()) {
        SCOPED_TRACE(p.name);
        std::vector<std::string> texts = p.labels;
        texts.insert(texts.end(), p.legend.begin(), p.legend.end());
        texts.push_back(p.caption);
        for (const std::string& text : texts) {
            const std::string bare = std::regex_replace(text, measured, "");
            EXPECT_EQ(bare.find_first_of("0123456789"), std::string::npos) << text;
        }
    }
}

TEST(LevelPicture, LegendAndLabelsFollowWhatHappenedByThen) {
    struct Case {
        std::string picture;
        std::vector<std::string> legend;   // entries it has (the scale bar aside)
        std::vector<std::string> missing;  // entries and labels it must not have
        std::string caption;               // a part of the caption
    };
    const std::vector<Case> cases{
        // Before Next loads the yard nothing of it is there, and the picture says why it is empty.
        {"menu, at 0 s, top view", {}, {}, "the yard is not loaded"},
        {"menu, at 0 s, side view", {"ground"}, {"post"}, "the yard is not loaded"},
        // The yard, with the crate where it was built: no teleport yet.
        {"menu, at 4.3 s, top view",
         {"generated wire", "post", "character", "where a character faces", "teleport pad", "crate"},
         {"crate after the teleport", "crate before the teleport", "crate's teleport", "player's walk"},
         "yard, top view"},
        {"menu, at 4.3 s, side view", {"ground", "post", "generated wire (its mesh's ring centres)"}, {}, ""},
        {"menu, at the end, top view",
         {"player's walk", "crate's teleport", "crate before the teleport", "crate after the teleport"},
         {"crate"},
         ""},
        // The rope curves are computed in the first frame; the ropes are named by their first point until then.
        {"ropes, at 0 s, top view",
         {"rope volume (mount trigger)", "rope control point"},
         {"rope curve", "walk on the course", "ride on a rope", "mount", "dismount"},
         ""},
        {"traversal, at 0 s, top view",
         {"grapple ledge", "grapple post (marked grappleable)", "grapple wall (mesh)", "player's start"},
         {"rope curve", "player's path", "aim line, camera to target, when locked"},
         ""},
        {"traversal cancel, at the end, side view", {"player when V cancelled the pull", "player at the end"}, {}, ""},
        {"traversal cancel, at 0 s, side view", {"player at the end"}, {"player when V cancelled the pull"}, ""},
        {"arena, at 0 s, top view",
         {"wall", "finisher spot", "player at the end", "enemy, where it stood last"},
         {"player's path", "enemy's track"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const Picture* p = findPicture(c.picture);
        ASSERT_NE(p, nullptr);
        std::vector<std::string> legend(p->legend.begin(), p->legend.end() - 1);
        if (c.legend.empty()) {
            EXPECT_THAT(legend, testing::IsEmpty());
            EXPECT_THAT(p->marks, testing::IsEmpty());
            EXPECT_THAT(p->labels, testing::IsEmpty());
        }
        using testing::Contains;
        using testing::Not;
        for (const std::string& entry : c.legend) EXPECT_THAT(legend, Contains(entry));
        for (const std::string& entry : c.missing) {
            EXPECT_THAT(legend, Not(Contains(entry)));
            EXPECT_THAT(p->labels, Not(Contains(entry)));
        }
        EXPECT_NE(p->caption.find(c.caption), std::string::npos) << p->caption;
    }
}

TEST(LevelPicture, TheTraversalNamesItsGrapplePointsAsItsTimelineDoes) {
    for (const char* name : {"traversal, at the end, top view", "traversal, at the end, side view"}) {
        SCOPED_TRACE(name);
        const Picture* p = findPicture(name);
        ASSERT_NE(p, nullptr);
        for (const char* object : {"LedgeHigh", "GrapplePost", "WallMesh"})
            EXPECT_THAT(p->labels, testing::Contains(object));
    }
}
