/*
 * Drives an escape meter, filled by presses of E, through simulated frames, and checks its state,
 * animator bools, log lines, labels and completion hook. The fixture puts the meter and an
 * animator on an enemy and gives the player an animator of its own. A test calls begin(), which
 * runs one frame before starting the meter, then feeds input through press(). The last test builds
 * its own engine, because it needs a scene without a player.
 */
#include "ExtraScript/SubmissionEscape.h"

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/GuiLabels.h"
#include "platform/storage/TempDataDirectory.h"
#include "support/EngineFixture.h"

using namespace platform;

// Members initialise in declaration order, so each object must stand above the components added to
// it.
class SubmissionEscapeTest : public EngineFixture {
protected:
    GameObject& player = make("Player");
    Animator& playerAnimator = player.addComponent<Animator>();
    GameObject& enemy = make("Enemy");
    Animator& enemyAnimator = enemy.addComponent<Animator>();
    SubmissionEscape& meter = enemy.addComponent<SubmissionEscape>();
    int completions = 0;

    // The tag is set after the meter has been added, so the meter has to look for the player later
    // than its own creation. Both the tag and the listener are in place before the first frame
    // runs.
    SubmissionEscapeTest() {
        player.setTag("Player");
        meter.OnCompleted.addListener([this] { ++completions; });
    }
    void begin() {
        step();
        meter.StartCondition();
    }
    // One press of E in the coming frame, then `gapFrames` frames without it.
    void press(int gapFrames = 1) {
        // The tap has to come before step(), since it counts for the coming frame. press(8)
        // therefore spans 9 frames.
        Input::tapKey("E");
        step();
        step(gapFrames);
    }
};

TEST_F(SubmissionEscapeTest, ElevenPressesWithinTwoSecondsCompleteAndTenDoNot) {
    begin();
    // A press adds 10 and a frame drains about 0.1, so a cycle of 9 frames costs about 0.9. Ten
    // presses leave roughly 91 of 100, and the eleventh passes the target and is capped, which is
    // why Progress01() can be compared with exactly 1.
    for (int i = 0; i < 10; ++i) press(8);  // a press every 0.18 s
    EXPECT_FALSE(meter.Completed()) << "the drain between the presses took some of the ten";
    EXPECT_LT(meter.Progress01(), 1.0f);
    press();
    EXPECT_TRUE(meter.Completed());
    EXPECT_EQ(meter.Progress01(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(enemyAnimator.getBool("SubmissionEscape"));
    EXPECT_TRUE(playerAnimator.getBool("SubmissionEscape"));
}

TEST_F(SubmissionEscapeTest, APressEveryTwoSecondsNeverCompletes) {
    begin();
    // The 100 frames of a cycle drain about as much as the press added, so progress stays within
    // one press's worth, 0.1.
    for (int i = 0; i < 30; ++i) press(99);
    EXPECT_FALSE(meter.Completed());
    EXPECT_LE(meter.Progress01(), 0.1f + 1e-4f);
}

TEST_F(SubmissionEscapeTest, ATargetOfZeroOrLessCompletesOnTheFirstPress) {
    // Progress is a share of the target, so a target of zero must not lead to a division by it:
    // the share reads 0 before completion and 1 after. The second pass also shows that starting
    // again clears the earlier completion.
    for (float target : {0.0f, -5.0f}) {
        SCOPED_TRACE(target);
        meter.target = target;
        begin();
        EXPECT_EQ(meter.Progress01(), 0.0f);
        press();
        EXPECT_TRUE(meter.Completed());
        EXPECT_EQ(meter.Progress01(), 1.0f);
    }
    EXPECT_EQ(completions, 2);
}

TEST_F(SubmissionEscapeTest, WithoutGameTimeTheMeterHoldsAndTenPressesReachTheCapExactly) {
    begin();
    // At time scale 0 the frames still run and input is still read, but no game time passes to
    // drain the meter. The length of the gap no longer matters, and ten presses of 10 give exactly
    // 100, one fewer than with the drain.
    Time::setTimeScale(0);
    for (int i = 0; i < 9; ++i) press(20);
    EXPECT_FALSE(meter.Completed());
    EXPECT_FLOAT_EQ(meter.Progress01(), 0.9f);
    press();
    EXPECT_TRUE(meter.Completed());
}

TEST_F(SubmissionEscapeTest, LogLinesAndLabelsTellTheMeter) {
    begin();
    press();
    EXPECT_EQ(GuiLabels::current().size(), 3u);
    // Ends the test if a label is missing, because the lines below index up to element 2.
    ASSERT_EQ(GuiLabels::current().size(), 3u);
    const GuiLabel& progressLabel = GuiLabels::current()[2];
    EXPECT_EQ(GuiLabels::current()[0].text, "Active : True");
    EXPECT_EQ(GuiLabels::current()[1].text, "Completed : False");
    EXPECT_EQ(progressLabel.text, "Progress : 9.9/100");
    EXPECT_EQ(progressLabel.x, 10);
    EXPECT_EQ(progressLabel.y, 50);
    EXPECT_EQ(progressLabel.w, 350);
    EXPECT_EQ(progressLabel.h, 20);
    EXPECT_EQ(GuiLabels::current()[1].y, 30);
    // The meter holds about 9.9 here, so the next press would give 19.9. The new target caps it,
    // and the log reads 15.0/15.
    meter.target = 15;
    press();
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"[SubmissionEscape] Started", "[SubmissionEscape] Progress : 10.0/100",
                                                     "[SubmissionEscape] Progress : 15.0/15", "[SubmissionEscape] ESCAPE!",
                                                     "Player bool = True"}));
    meter.StopCondition();
    EXPECT_EQ(log.infos().back(), "[SubmissionEscape] Stopped");
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(SubmissionEscapeTest, ThePlayerLineReadsTheFixedBoolName) {
    // Both animators get the renamed bool, while the logged player line still reads
    // "SubmissionEscape", which stays false.
    meter.escapeBool = "Escaped";
    begin();
    meter.target = 10;
    press();
    EXPECT_TRUE(enemyAnimator.getBool("Escaped"));
    EXPECT_TRUE(playerAnimator.getBool("Escaped"));
    EXPECT_TRUE(log.contains("Player bool = False"));
}

TEST_F(SubmissionEscapeTest, WithoutDebugOnlyThePlayerLineIsWrittenAndNoLabelIsShown) {
    meter.debug = false;
    meter.target = 10;
    begin();
    press();
    EXPECT_EQ(log.infos(), std::vector<std::string>{"Player bool = True"});
    EXPECT_TRUE(GuiLabels::current().empty());
}

TEST_F(SubmissionEscapeTest, StartAndStopClearTheBoolAndTheMeterAndNeitherRaisesTheHook) {
    meter.target = 10;
    begin();
    press();
    ASSERT_TRUE(meter.Completed());
    press();
    EXPECT_EQ(completions, 1) << "a completed meter ignores presses";
    meter.StartCondition();
    EXPECT_FALSE(enemyAnimator.getBool("SubmissionEscape"));
    EXPECT_FALSE(playerAnimator.getBool("SubmissionEscape"));
    EXPECT_FALSE(meter.Completed());
    // Completes the restarted meter a second time. The final count of 2 thus comes from two
    // completions, with nothing added by the start or the stop.
    press();
    EXPECT_TRUE(meter.callOperation("StopCondition"));
    EXPECT_FALSE(meter.active);
    EXPECT_EQ(meter.Progress01(), 0.0f);
    EXPECT_FALSE(enemyAnimator.getBool("SubmissionEscape"));
    press();
    EXPECT_EQ(meter.Progress01(), 0.0f) << "an inactive meter ignores presses";
    EXPECT_EQ(completions, 2);
}

TEST(SubmissionEscapeNoPlayerTest, WarnsAtCreationAndStillCompletesForTheEnemy) {
    LogCapture log;
    TempDataDirectory dir;
    Engine engine;
    GameObject& enemy = engine.createObject("Enemy");
    Animator& enemyAnimator = enemy.addComponent<Animator>();
    auto& meter = enemy.addComponent<SubmissionEscape>();
    meter.target = 10;
    int completions = 0;
    meter.OnCompleted.addListener([&] { ++completions; });
    // The missing player is reported by the end of the first frame, before StartCondition() is
    // called.
    engine.frame(0.02f);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"[SubmissionEscape] Player not found!"});
    meter.StartCondition();
    Input::tapKey("E");
    engine.frame(0.02f);
    EXPECT_TRUE(meter.Completed());
    EXPECT_TRUE(enemyAnimator.getBool("SubmissionEscape"));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(log.contains("Player bool = True"));
    EXPECT_FALSE(log.contains("Player bool = False"));
}
