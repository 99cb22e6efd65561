/*
 * Compares the SVG text generated for known shapes with coordinates worked out by hand, then
 * checks the form of save that reports failure by a logged warning. The picture() helper supplies
 * a fixed 200 by 100 pixel document, which the element test searches for fragments and the file
 * test reads back from disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/SvgWriter.h"

using namespace platform;

namespace {
SvgWriter picture() {
    SvgWriter svg(-10, -5, 10, 5, 10);  // 200 x 100 pixels
    svg.line({-10, 5}, {10, -5}, Color::red, 2);
    svg.polyline({{0, 0}, {1, 1}, {2, 0}}, Color::green);
    svg.circle({0, 0}, 1.5f, Color::black, true);
    svg.rect({-1, -1}, {1, 2}, Color::yellow);
    svg.text({0, 4}, "A<B & \"C\"", Color::black);
    return svg;
}
}  // namespace

TEST(SvgWriter, ElementsInPictureSpace) {
    std::string doc = picture().str();
    EXPECT_NE(doc.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\""), std::string::npos);
    // World (-10, 5) is the picture's top left; y is flipped.
    EXPECT_NE(doc.find("<line x1=\"0.00\" y1=\"0.00\" x2=\"200.00\" y2=\"100.00\" stroke=\"rgb(255,0,0)\""),
              std::string::npos);
    // World (1,1) becomes x = (1 + 10) * 10 = 110 and y = (5 - 1) * 10 = 40, since y is measured
    // down from the top edge at 5.
    EXPECT_NE(doc.find("<polyline points=\"100.00,50.00 110.00,40.00 120.00,50.00\""), std::string::npos);
    EXPECT_NE(doc.find("<circle cx=\"100.00\" cy=\"50.00\" r=\"15.00\" fill=\"rgb(0,0,0)\""), std::string::npos);
    // SVG places a rectangle by its top left corner, so y comes from the larger world value: (5 -
    // 2) * 10 = 30. The height is 3 * 10.
    EXPECT_NE(doc.find("<rect x=\"90.00\" y=\"30.00\" width=\"20.00\" height=\"30.00\" fill=\"none\""),
              std::string::npos);
    EXPECT_NE(doc.find(">A&lt;B &amp; &quot;C&quot;</text>"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 7), "</svg>\n");
}

TEST(SvgWriter, SkipsNonFiniteElements) {
    SvgWriter svg(0, 0, 1, 1, 100);
    // One coordinate that is not finite is enough to drop the whole element.
    svg.line({0, 0}, {std::nanf(""), 1}, Color::red);
    svg.circle({0, 0}, INFINITY, Color::red);
    EXPECT_EQ(svg.str().find("<line"), std::string::npos);
    EXPECT_EQ(svg.str().find("<circle"), std::string::npos);
}

TEST(SvgWriter, SavesAtomicallyAndFailsCleanly) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of one another's folder.
    fs::path dir = fs::temp_directory_path() / ("svgwriter-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    SvgWriter svg = picture();
    std::string path = (dir / "level.svg").string();
    ASSERT_TRUE(svg.save(path));
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), svg.str());
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // Capturing starts after the successful save, so the list below holds the failed one's warning
    // alone.
    LogCapture log;
    std::string missing = (dir / "no-such-dir" / "level.svg").string();
    EXPECT_FALSE(svg.save(missing));
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"[SvgWriter] Could not write \"" + missing + "\"."});
    EXPECT_FALSE(fs::exists(missing + ".tmp"));
    fs::remove_all(dir);
}
