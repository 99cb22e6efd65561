/*
 * Plays clips on an AudioSource and moves time on by running engine frames, mostly of 0.1 s, then
 * checks position, playing state and the record of one-shots. The clips are just a name and a
 * length, so the expected positions are plain sums of frame times. Switching the source or its
 * object off stops playback, and switching it on again starts it only with playOnAwake.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace platform;

namespace {
// The members build on each other in this order: engine, object, source.
struct AudioFixture : ::testing::Test {
    Engine e;
    GameObject& go = e.createObject("speaker");
    AudioSource& src = go.addComponent<AudioSource>();
    void SetUp() override { e.frame(0); }  // creation steps: the source goes live
};
}  // namespace

class AudioTimeScale : public AudioFixture, public ::testing::WithParamInterface<float> {};

TEST_P(AudioTimeScale, PositionAdvancesByUnscaledTime) {
    // Ten frames of 0.1 s must give 1 s at each scale, even at 0, where scaled game time stands
    // still.
    e.timeState().timeScale = GetParam();
    src.clip = AudioClip::create("music", 5);
    src.play();
    e.runFrames(10, 0.1f);
    EXPECT_NEAR(src.time(), 1.0f, 1e-4f);
    EXPECT_TRUE(src.isPlaying());
}
INSTANTIATE_TEST_SUITE_P(Scales, AudioTimeScale, ::testing::Values(1.0f, 0.5f, 0.0f));

TEST_F(AudioFixture, StopsAtClipEndAndRewinds) {
    src.clip = AudioClip::create("hit", 0.5f);
    src.play();
    // 0.4 s is still inside the 0.5 s clip; two more frames reach 0.6 s, past its end.
    e.runFrames(4, 0.1f);
    EXPECT_TRUE(src.isPlaying());
    e.runFrames(2, 0.1f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
}

TEST_F(AudioFixture, LoopWrapsAround) {
    src.clip = AudioClip::create("loop", 0.5f);
    src.loop = true;
    src.play();
    // 0.7 s in a 0.5 s loop is one full pass plus 0.2 s, so the remainder is kept and not reset to
    // 0.
    e.runFrames(7, 0.1f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.2f, 1e-4f);
}

TEST_F(AudioFixture, PlayRestartsAndSetTimeClamps) {
    src.clip = AudioClip::create("music", 2);
    src.play();
    e.runFrames(5, 0.1f);
    // Positions are held to 0..2, the length of the clip. A later play goes back to 0 whatever was
    // set.
    src.setTime(10);
    EXPECT_EQ(src.time(), 2.0f);
    src.setTime(-1);
    EXPECT_EQ(src.time(), 0.0f);
    src.setTime(1);
    src.play();
    EXPECT_EQ(src.time(), 0.0f);
}

TEST_F(AudioFixture, PauseHoldsPosition) {
    src.clip = AudioClip::create("music", 5);
    src.play();
    e.runFrames(3, 0.1f);
    src.pause();
    EXPECT_FALSE(src.isPlaying());
    e.runFrames(3, 0.1f);
    EXPECT_NEAR(src.time(), 0.3f, 1e-4f);
}

TEST_F(AudioFixture, OneShotsAreRecordedAndSoundForTheirLength) {
    auto swing = AudioClip::create("swing", 0.25f);
    // No main clip is set: a one-shot brings its own, and isPlaying is true while it sounds. Two
    // frames make 0.2 s of its 0.25 s, the third ends it.
    src.playOneShot(swing, 0.5f);
    src.playOneShot(swing);
    ASSERT_EQ(src.oneShots().size(), 2u);
    EXPECT_EQ(src.oneShots()[0].clip, swing);
    EXPECT_EQ(src.oneShots()[0].volumeScale, 0.5f);
    EXPECT_EQ(src.oneShots()[1].volumeScale, 1.0f);
    EXPECT_TRUE(src.isPlaying());
    e.runFrames(2, 0.1f);
    EXPECT_TRUE(src.isPlaying());
    e.frame(0.1f);
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioFixture, OneShotRecordKeepsTheLatestAndCountsAll) {
    auto swing = AudioClip::create("swing", 0.01f);
    // Eight more than the record holds. The volume carries the running number, so with 0 to 7
    // dropped the oldest one kept is 8, while the count still covers all of them.
    const std::size_t played = AudioSource::kOneShotHistory + 8;
    for (std::size_t i = 0; i < played; ++i) src.playOneShot(swing, static_cast<float>(i));
    EXPECT_EQ(src.oneShotCount(), played);
    ASSERT_EQ(src.oneShots().size(), AudioSource::kOneShotHistory);
    EXPECT_EQ(src.oneShots().front().volumeScale, 8.0f);
    EXPECT_EQ(src.oneShots().back().volumeScale, static_cast<float>(played - 1));
}

TEST_F(AudioFixture, MissingClipWarnsAndDoesNothing) {
    LogCapture log;
    src.play();
    src.playOneShot(nullptr);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.oneShots().empty());
    std::vector<std::string> want{"[AudioSource] 'speaker': clip is not set; nothing plays.",
                                  "[AudioSource] 'speaker': the one-shot clip is not set; nothing plays."};
    EXPECT_EQ(log.warnings(), want);
}

TEST_F(AudioFixture, SwitchedOffSourceStopsAndDoesNotAdvance) {
    src.clip = AudioClip::create("music", 5);
    src.play();
    e.runFrames(2, 0.1f);
    src.setEnabled(false);
    EXPECT_FALSE(src.isPlaying());
    // Play calls on a source that is switched off are ignored: nothing sounds, the position stays
    // 0 and no one-shot is recorded.
    src.play();
    src.playOneShot(src.clip);
    e.runFrames(3, 0.1f);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
    EXPECT_TRUE(src.oneShots().empty());
    src.setEnabled(true);
    EXPECT_FALSE(src.isPlaying());  // not play-on-awake
}

TEST_F(AudioFixture, InactiveObjectStopsSource) {
    src.clip = AudioClip::create("music", 5);
    src.play();
    go.setActive(false);
    e.runFrames(2, 0.1f);
    EXPECT_FALSE(src.isPlaying());
    // The argument says whether sources on inactive objects are included.
    EXPECT_EQ(AudioSource::allSources(false).size(), 0u);
    ASSERT_EQ(AudioSource::allSources(true).size(), 1u);
    EXPECT_EQ(AudioSource::allSources(true)[0], &src);
}

TEST(AudioSource, PlayOnAwakeStartsWhenLive) {
    Engine e;
    auto& src = e.createObject("music").addComponent<AudioSource>();
    src.clip = AudioClip::create("theme", 10);
    // Set before the first frame, because the source starts when its creation step runs. For that
    // reason this test does not use the fixture, which has already run one frame.
    src.playOnAwake = true;
    e.runFrames(3, 0.1f);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.time(), 0.3f, 1e-4f);  // creation steps run before frame 1 advances the sources
    // Off and on again counts as going live anew: it plays at once, from 0 and not from 0.3 s.
    src.setEnabled(false);
    src.setEnabled(true);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.time(), 0.0f);
}
