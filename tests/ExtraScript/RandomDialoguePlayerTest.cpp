/*
 * Steps a RandomDialoguePlayer through simulated frames and checks which lines reach its audio
 * source and when. The fixture wires the player to an AudioSource on another object and pins both
 * delays to one second, so a number of frames translates directly into a number of lines. Tests
 * then start the loop or ask for a line directly, and read the result from the source's one-shot
 * record or from the warning log.
 */
#include <gtest/gtest.h>

#include "ExtraScript/RandomDialoguePlayer.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// A quarter is exact in binary, so four steps add up to exactly the one-second delay.
constexpr float kQuarter = 0.25f;

class RandomDialoguePlayerTest : public EngineFixture {
protected:
    RandomDialoguePlayerTest() {
        Random::initState(7);
        voice = &make("voice").addComponent<AudioSource>();
        player = &make("speaker").addComponent<RandomDialoguePlayer>();
        player->audioSource = voice;
        player->minDelay = 1.0f;
        player->maxDelay = 1.0f;
        player->autoPlayDuringFight = true;
        step(1, kQuarter);
    }
    // Replaces the list with n clips named line0, line1 and so on. Each lasts half a second, so it
    // ends before the next one-second wait is up.
    void clips(int n) {
        player->dialogueClips.clear();
        for (int i = 0; i < n; ++i) player->dialogueClips.push_back(AudioClip::create("line" + std::to_string(i), 0.5f));
    }
    std::vector<std::string> said() const {
        std::vector<std::string> out;
        for (auto& s : voice->oneShots()) out.push_back(s.clip->name);
        return out;
    }
    AudioSource* voice;
    RandomDialoguePlayer* player;
};
}  // namespace

TEST_F(RandomDialoguePlayerTest, LoopWaitsFirstThenSaysALineEachInterval) {
    clips(3);
    player->volume = 0.7f;
    player->StartRandomDialogueLoop();
    // The second start must not add another loop, or the counts below would be too high.
    player->StartRandomDialogueLoop();
    step(3, kQuarter);
    EXPECT_TRUE(said().empty());
    step(1, kQuarter);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_FLOAT_EQ(voice->oneShots()[0].volumeScale, 0.7f);
    step(8, kQuarter);
    EXPECT_EQ(said().size(), 3u) << "one loop, one line a second";
}

TEST_F(RandomDialoguePlayerTest, NothingStartsWhileAutoPlayIsOff) {
    clips(2);
    player->autoPlayDuringFight = false;
    player->StartRandomDialogueLoop();
    step(12, kQuarter);
    EXPECT_TRUE(said().empty());
}

// A clip is not picked twice in a row, so two clips have to alternate. Six direct lines plus three
// from each three-second loop run make twelve, and the memory of the last clip must survive the
// stop.
TEST_F(RandomDialoguePlayerTest, TwoClipsAlternateStrictlyAcrossDirectLinesAndRestarts) {
    clips(2);
    for (int i = 0; i < 6; ++i) player->PlayRandomDialogue();
    player->StartRandomDialogueLoop();
    step(12, kQuarter);
    player->StopRandomDialogueLoop();
    player->StartRandomDialogueLoop();
    step(12, kQuarter);
    auto lines = said();
    ASSERT_EQ(lines.size(), 12u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_NE(lines[i], lines[i - 1]) << i;
}

TEST_F(RandomDialoguePlayerTest, OneClipIsSaidEveryTime) {
    clips(1);
    for (int i = 0; i < 4; ++i) player->PlayRandomDialogue();
    EXPECT_EQ(said(), std::vector<std::string>(4, "line0"));
}

TEST_F(RandomDialoguePlayerTest, StopEndsTheLoopButNotTheLineThatPlays) {
    clips(2);
    player->StartRandomDialogueLoop();
    step(4, kQuarter);
    ASSERT_TRUE(voice->isPlaying());
    player->StopRandomDialogueLoop();
    EXPECT_TRUE(voice->isPlaying());
    step(12, kQuarter);
    EXPECT_EQ(said().size(), 1u);
}

TEST_F(RandomDialoguePlayerTest, WaitRunsOnGameTime) {
    clips(2);
    player->StartRandomDialogueLoop();
    Time::setTimeScale(0);
    // At scale 0 these steps add no game time, so the full second is still to be waited
    // afterwards.
    step(20, kQuarter);
    EXPECT_TRUE(said().empty());
    Time::setTimeScale(1);
    step(4, kQuarter);
    EXPECT_EQ(said().size(), 1u);
}

TEST_F(RandomDialoguePlayerTest, LoopEndedByDeactivationNeedsAStopBeforeItStartsAgain) {
    clips(2);
    player->StartRandomDialogueLoop();
    player->gameObject().setActive(false);
    player->gameObject().setActive(true);
    // Deactivation ended the loop, but the player still counts it as running, so this start is
    // ignored until a stop clears that state.
    player->StartRandomDialogueLoop();
    step(8, kQuarter);
    EXPECT_TRUE(said().empty());
    player->StopRandomDialogueLoop();
    player->StartRandomDialogueLoop();
    step(4, kQuarter);
    EXPECT_EQ(said().size(), 1u);
}

TEST_F(RandomDialoguePlayerTest, ReversedDelaysWaitBetweenTheTwo) {
    clips(2);
    player->minDelay = 2.0f;
    player->maxDelay = 1.0f;
    player->StartRandomDialogueLoop();
    step(3, kQuarter);
    EXPECT_TRUE(said().empty());
    // Two seconds have now passed, the longest possible wait.
    step(5, kQuarter);
    EXPECT_EQ(said().size(), 1u);
}

TEST_F(RandomDialoguePlayerTest, MissingClipsOrSourceWarnAndTheLoopGoesOn) {
    player->StartRandomDialogueLoop();
    step(8, kQuarter);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"No dialogue clips assigned!", "No dialogue clips assigned!"}));
    clips(2);
    player->audioSource = nullptr;
    step(4, kQuarter);
    player->PlayRandomDialogue();
    EXPECT_EQ(log.warnings().back(), "RandomDialoguePlayer: 'audioSource' is not set; no line is said.");
    // The loop and the direct call both ran without a source but add one warning between them,
    // while missing clips were reported at each attempt.
    EXPECT_EQ(log.warnings().size(), 3u);
    player->audioSource = voice;
    step(4, kQuarter);
    EXPECT_EQ(said().size(), 1u);
}
