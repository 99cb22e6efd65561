/*
 * Checks two components that each show a smoothed frame rate and each set the application's target
 * rate. FPSManager sets the target when its dropdown changes, while FrameRateDisplay sets it at
 * start, so the tests read the shared Application state after stepping the engine. The frame
 * length passed to step drives the smoothing, and the captured log shows which warnings were given
 * and how often.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ExtraScript/FPSManager.h"
#include "ExtraScript/FrameRateDisplay.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
class FPSManagerTest : public EngineFixture {
protected:
    Text& label(const std::string& name) { return make(name).addComponent<Text>(); }
};

// A frame length whose first smoothed reading (a tenth of it) gives exactly `rate` frames per second. No float
// gives exactly 60.5, so the tests use 34.5.
float frameLengthFor(float rate) {
    // The first smoothed frame time is a tenth of the frame length, so the search starts at ten
    // times 1 / rate, about 0.28986 for 34.5. Rounding can make that guess miss, so the loop tries
    // neighbouring floats, i steps up and then i steps down. The upward walk goes toward 1, so it
    // moves up only while the guess is below 1, which means a rate above 10.
    float guess = (1.0f / rate) / 0.1f;
    for (int i = 0; i < 400; ++i) {
        for (float dir : {1.0f, 0.0f}) {
            float dt = guess;
            for (int k = 0; k < i; ++k) dt = std::nextafter(dt, dir);
            if (1.0f / ((dt - 0.0f) * 0.1f) == rate) return dt;
        }
    }
    // No match within 399 float steps on either side; callers must check for a positive result
    // before stepping with it.
    return -1;
}
}  // namespace

TEST_F(FPSManagerTest, EmptyDropdownGetsTheFourCapsAndPicksApplyThem) {
    auto& dropdown = make("dropdown").addComponent<Dropdown>();
    auto& m = make("fps").addComponent<FPSManager>();
    m.fpsDropdown = &dropdown;
    step();
    EXPECT_EQ(dropdown.options, (std::vector<std::string>{"30 FPS", "60 FPS", "90 FPS", "Unlimited"}));
    EXPECT_EQ(Application::targetFrameRate(), -1) << "the current value is not applied at start";
    struct Pick {
        int index, rate;
        const char* line;
    };
    // Each pick differs from the one before it, so the test does not depend on what setting an
    // unchanged value does.
    for (Pick p : {Pick{2, 90, "Target FPS set to 90"}, Pick{0, 30, "Target FPS set to 30"},
                   Pick{1, 60, "Target FPS set to 60"}, Pick{3, -1, "FPS unlocked"}}) {
        dropdown.setValue(p.index);
        EXPECT_EQ(Application::targetFrameRate(), p.rate);
        EXPECT_EQ(log.infos().back(), p.line);
    }
    // The target is already -1 from the last pick, so the target alone could not tell an ignored
    // index from one treated as unlimited. The emptied log can.
    log.clear();
    m.OnFPSDropdownChanged(4);
    m.OnFPSDropdownChanged(-1);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FPSManagerTest, DropdownWithOptionsKeepsThemAndTheIndexMappingHolds) {
    auto& dropdown = make("dropdown").addComponent<Dropdown>();
    dropdown.addOptions({"Low", "Mid", "High", "Max", "Extra"});
    make("fps").addComponent<FPSManager>().fpsDropdown = &dropdown;
    step();
    EXPECT_EQ(dropdown.options.size(), 5u);
    dropdown.setValue(3);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    dropdown.setValue(0);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Index 4 has an entry in the list but no cap behind it, so the 30 from the previous pick
    // stays.
    dropdown.setValue(4);
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST_F(FPSManagerTest, WorksWithoutItsOptionalReferences) {
    make("fps").addComponent<FPSManager>();
    step(5);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(FPSManagerTest, DisplaySetsItsTargetAtStartWhateverTheDropdownShows) {
    auto& dropdown = make("dropdown").addComponent<Dropdown>();
    make("fps").addComponent<FPSManager>().fpsDropdown = &dropdown;
    dropdown.addOptions({"a", "b", "c", "d"});
    // Index 2 stands for a cap of 90, so the 60 read after the step can only come from the
    // display.
    dropdown.setValueWithoutNotify(2);
    auto& display = make("display").addComponent<FrameRateDisplay>();
    display.fpsText = &label("display-text");
    step();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    dropdown.setValue(0);
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST_F(FPSManagerTest, ExactHalfRoundsToEvenInTheManagerAndAwayFromZeroInTheDisplay) {
    float dt = frameLengthFor(34.5f);
    ASSERT_GT(dt, 0.0f);
    auto& m = make("fps").addComponent<FPSManager>();
    m.fpsText = &label("fps-text");
    auto& d = make("display").addComponent<FrameRateDisplay>();
    d.fpsText = &label("display-text");
    // One frame gives a rate of exactly 34.5, where the two rounding rules part: the nearest even
    // number is 34, and away from zero is 35.
    step(1, dt);
    EXPECT_EQ(m.fpsText->text, "34 FPS");
    EXPECT_EQ(d.fpsText->text, "FPS: 35");
}

TEST_F(FPSManagerTest, SmoothedCountsConvergeAndOnlyTheDisplayFollowsTheTimeScale) {
    auto& m = make("fps").addComponent<FPSManager>();
    m.fpsText = &label("fps-text");
    auto& d = make("display").addComponent<FrameRateDisplay>();
    d.fpsText = &label("display-text");
    step(1, 1.0f / 60.0f);
    EXPECT_EQ(m.fpsText->text, "600 FPS") << "the first reading is ten times the rate";
    // After 300 frames the starting error has shrunk by 0.9 to the power 300, far too little to
    // show in a rounded number.
    step(299, 1.0f / 60.0f);
    EXPECT_EQ(m.fpsText->text, "60 FPS");
    EXPECT_EQ(d.fpsText->text, "FPS: 60");
    // Scaled frames now last 1/300 s, so the display climbs to 300 while the manager, on unscaled
    // time, stays at 60.
    Time::setTimeScale(0.2f);
    step(300, 1.0f / 60.0f);
    EXPECT_EQ(m.fpsText->text, "60 FPS");
    EXPECT_EQ(d.fpsText->text, "FPS: 300");
}

TEST_F(FPSManagerTest, ZeroSmoothedFrameTimeWarnsOnceAndKeepsTheText) {
    auto& m = make("fps").addComponent<FPSManager>();
    m.fpsText = &label("fps-text");
    m.fpsText->text = "--";
    auto& d = make("display").addComponent<FrameRateDisplay>();
    d.fpsText = &label("display-text");
    d.fpsText->text = "--";
    step(3, 0.0f);
    EXPECT_EQ(m.fpsText->text, "--");
    EXPECT_EQ(d.fpsText->text, "--");
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{
                                  "FPSManager: the smoothed frame time is 0; the frame rate text is left unchanged.",
                                  "FrameRateDisplay: the smoothed frame time is 0; the frame rate text is left unchanged.",
                              }));
    // The average goes from 0 to a tenth of 0.1 s, which is 0.01 s, so both texts recover at once
    // with 100.
    step(1, 0.1f);
    EXPECT_EQ(m.fpsText->text, "100 FPS");
    EXPECT_EQ(d.fpsText->text, "FPS: 100");
}

TEST_F(FPSManagerTest, SmoothedRateTooLargeToShowSaysWhetherTheFrameTimeIsZero) {
    const std::string zero = "FPSManager: the smoothed frame time is 0; the frame rate text is left unchanged.";
    const std::string tooLarge =
        "FPSManager: the smoothed frame rate is too large to show; the frame rate text is left unchanged.";
    struct Run {
        float dt;
        int frames;
    };
    struct Case {
        const char* what;
        std::vector<Run> runs;
        std::vector<std::string> warnings;
    };
    // In the first case the average starts at 0.01 and loses a tenth per frame, so after 400 zero
    // frames it is near 5e-21 and the rate near 2e20. In the second, 1e-12 gives an average of
    // 1e-13 and a rate of 1e13. Both rates are finite but too large to show.
    const Case cases[] = {
        {"zero frames after normal ones run the average down, never to 0", {{0.1f, 1}, {0.0f, 400}}, {tooLarge}},
        {"a tiny frame after zero ones", {{0.0f, 3}, {1e-12f, 1}, {1e-12f, 1}}, {zero, tooLarge}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto& m = make("fps").addComponent<FPSManager>();
        m.fpsText = &label("fps-text");
        m.fpsText->text = "--";
        for (const Run& r : c.runs) step(r.frames, r.dt);
        EXPECT_EQ(log.warnings(), c.warnings) << c.what;
        step(1, 0.1f);
        EXPECT_NE(m.fpsText->text.find(" FPS"), std::string::npos) << c.what << ": a finite rate shows again";
        // The old manager has to go before the next case, or its own warnings would land in the
        // log that case compares.
        engine.destroy(m.gameObject());
    }
}

// The display counts on scaled time, so a pause at time scale 0 is what runs its average down.
TEST_F(FPSManagerTest, DisplayRateTooLargeToShowSaysWhetherTheFrameTimeIsZero) {
    const std::string zero = "FrameRateDisplay: the smoothed frame time is 0; the frame rate text is left unchanged.";
    const std::string tooLarge =
        "FrameRateDisplay: the smoothed frame rate is too large to show; the frame rate text is left unchanged.";
    auto& d = make("display").addComponent<FrameRateDisplay>();
    d.fpsText = &label("display-text");
    step(3, 0.0f);  // zero first frames: the average is 0
    EXPECT_EQ(log.warnings(), std::vector<std::string>{zero});
    // The average becomes about 1e-41, and its inverse, 1e41, is above the largest float.
    step(2, 1e-40f);  // tiny frames: not 0, but no finite rate; warned once
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{zero, tooLarge}));
    step(1, 0.1f);
    EXPECT_EQ(d.fpsText->text.rfind("FPS: ", 0), 0u) << "a finite rate shows again";

    log.clear();
    Time::setTimeScale(0.0f);  // a long pause after normal frames: toward 0, never to it
    // In exact arithmetic 1000 such frames would take the average below the smallest float. It
    // stops a few of the smallest steps above 0, because a tenth of, say, 4 such steps rounds to
    // nothing.
    step(1000, 0.1f);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{tooLarge});
    Time::setTimeScale(1.0f);
    step(1, 0.1f);
    EXPECT_EQ(d.fpsText->text.rfind("FPS: ", 0), 0u) << "a finite rate shows again";
}

TEST_F(FPSManagerTest, DisplayWithoutItsLabelWarnsOnceAndStillSetsTheTarget) {
    auto& d = make("display").addComponent<FrameRateDisplay>();
    d.fps_val = 45;
    step(10);
    EXPECT_EQ(Application::targetFrameRate(), 45);
    EXPECT_EQ(log.warnings(),
              std::vector<std::string>{"FrameRateDisplay: 'fpsText' is not set; the frame rate is not shown."});
}
