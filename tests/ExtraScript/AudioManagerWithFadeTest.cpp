/*
 * Follows the volume of a music source through fades that run frame by frame, and checks which
 * other sources the manager switches off and on again. A play or fade-out call does its first fade
 * step at once, and each later frame adds one more until a closing step writes the exact target or
 * stops the source. A new fade replaces the running one. The first fixture turns the silencing of
 * other sources off, while the second leaves the manager to each test because silencing happens
 * when it starts.
 */
#include <gtest/gtest.h>

#include "ExtraScript/AudioManagerWithFade.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Frames of a quarter second keep the fade arithmetic exact.
constexpr float kQuarter = 0.25f;

class AudioManagerWithFadeTest : public EngineFixture {
protected:
    // The setup ends with one frame so that the manager has started before a test calls it.
    // Silencing is switched off before that frame, since it would otherwise run at the start.
    AudioManagerWithFadeTest() {
        music = &make("music").addComponent<AudioSource>();
        manager = &make("manager").addComponent<AudioManagerWithFade>();
        manager->audioSource = music;
        manager->audioClips = {AudioClip::create("theme", 60), AudioClip::create("battle", 60)};
        manager->disableOtherAudioSources = false;
        step(1, kQuarter);
    }
    AudioSource* music;
    AudioManagerWithFade* manager;
};
}  // namespace

// At a target of 0.8 and a fade of 1 s, each quarter second adds 0.8 * 0.25 = 0.2. The call itself
// gives 0.2 and the three frames give 0.4, 0.6 and 0.8.
TEST_F(AudioManagerWithFadeTest, FadeInIsLinearOnFrameTimeAndEndsOneFrameAfterReachingTheTarget) {
    manager->masterVolume = 0.8f;
    manager->PlayAudioByIndex(1);
    EXPECT_EQ(music->clip->name, "battle");
    EXPECT_TRUE(music->isPlaying());
    // The first step runs inside the call and already counts the current frame.
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        step(1, kQuarter);
        seen.push_back(music->volume);
    }
    EXPECT_FLOAT_EQ(seen[0], 0.4f);
    EXPECT_FLOAT_EQ(seen[1], 0.6f);
    EXPECT_FLOAT_EQ(seen[2], 0.8f);
    // Disturbing the volume makes the closing step visible: it restores 0.8 although the target
    // had already been reached. The second disturbance stays, which shows that nothing writes any
    // more.
    music->volume = 0.5f;
    step(1, kQuarter);
    EXPECT_EQ(music->volume, 0.8f) << "the closing step writes the target exactly";
    music->volume = 0.3f;
    step(1, kQuarter);
    EXPECT_EQ(music->volume, 0.3f) << "the fade has ended";
}

TEST_F(AudioManagerWithFadeTest, FadeRunsOnScaledTime) {
    manager->PlayAudioByIndex(0);
    Time::setTimeScale(0);
    // At time scale 0 eight frames add nothing to the 0.25 from the call. At scale 0.5 two frames
    // add 2 * 0.125 s, which gives 0.5.
    step(8, kQuarter);
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    Time::setTimeScale(0.5f);
    step(2, kQuarter);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
}

TEST_F(AudioManagerWithFadeTest, FadeOutDuringFadeInStartsFromTheVolumeReachedAndTakesTheFullDuration) {
    manager->PlayAudioByIndex(0);
    step(1, kQuarter);
    ASSERT_FLOAT_EQ(music->volume, 0.5f);
    // The fade-out covers the remaining 0.5 of volume in 0.5 s, so each quarter second takes 0.25:
    // the call gives 0.25 and the next frame 0. The source is stopped one frame after that.
    manager->fadeOutDuration = 0.5f;
    manager->FadeOutAudio();
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    step(1, kQuarter);
    EXPECT_FLOAT_EQ(music->volume, 0.0f);
    EXPECT_TRUE(music->isPlaying());
    step(1, kQuarter);
    EXPECT_FALSE(music->isPlaying());
    // If the fade-in were still running beside the fade-out, these frames would raise the volume
    // again.
    step(4, kQuarter);
    EXPECT_EQ(music->volume, 0.0f) << "the fade-in does not come back";
}

TEST_F(AudioManagerWithFadeTest, PlayDuringAFadeOutStopsItBeforeItStopsTheSource) {
    manager->PlayAudioByIndex(0);
    step(4, kQuarter);
    manager->FadeOutAudio();
    step(1, kQuarter);
    manager->PlayAudioByIndex(1);
    // The new fade-in starts from silence and not from the volume the fade-out had reached, so its
    // first step gives 0.25.
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    // Two seconds are enough for the fade-in to finish. A fade-out still alive would have stopped
    // the source by then.
    step(8, kQuarter);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip->name, "battle");
    EXPECT_EQ(music->volume, 1.0f);
}

TEST_F(AudioManagerWithFadeTest, FadeOutWhileNothingPlaysDoesNothing) {
    manager->FadeOutAudio();
    step(8, kQuarter);
    EXPECT_FALSE(music->isPlaying());
    // 1.0 is the volume the source had from the start. Neither the call nor the frames after it
    // may lower it.
    EXPECT_EQ(music->volume, 1.0f);
}

// No frame runs between the calls, so both the target volume and the stop must be reached inside
// the call. Zero and negative durations also never get as far as a division by the duration.
TEST_F(AudioManagerWithFadeTest, DurationOfZeroOrLessJumpsAtOnce) {
    for (float duration : {0.0f, -1.0f}) {
        manager->fadeInDuration = duration;
        manager->fadeOutDuration = duration;
        manager->PlayAudioByIndex(0);
        EXPECT_EQ(music->volume, 1.0f);
        manager->FadeOutAudio();
        EXPECT_EQ(music->volume, 0.0f);
        EXPECT_FALSE(music->isPlaying());
    }
}

TEST_F(AudioManagerWithFadeTest, IndexOutOfRangeWarnsAndTheMusicGoesOn) {
    manager->PlayAudioByIndex(0);
    step(1, kQuarter);
    // -1 and 2 lie just outside the two clips. The fade goes on from 0.5 to 0.75 afterwards, so a
    // refused index neither restarts nor ends it.
    for (int bad : {-1, 2}) manager->PlayAudioByIndex(bad);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"Audio index out of range!", "Audio index out of range!"}));
    step(1, kQuarter);
    EXPECT_EQ(music->clip->name, "theme");
    EXPECT_FLOAT_EQ(music->volume, 0.75f);
}

TEST_F(AudioManagerWithFadeTest, SetVolumeClampsAndAppliesOnlyWhilePlaying) {
    manager->SetVolume(1.5f);
    EXPECT_EQ(manager->masterVolume, 1.0f);
    manager->SetVolume(-0.5f);
    EXPECT_EQ(manager->masterVolume, 0.0f);
    // Nothing plays yet, so only `masterVolume` was changed and the source keeps its own volume.
    EXPECT_EQ(music->volume, 1.0f);
    manager->SetVolume(0.6f);
    manager->PlayAudioByIndex(0);
    manager->SetVolume(0.1f);
    EXPECT_EQ(music->volume, 0.1f);
    step(1, kQuarter);
    // The fade computes the volume from elapsed time and the target it began with, not from the
    // current volume: half of 0.6 is 0.3, whatever was written in between.
    EXPECT_FLOAT_EQ(music->volume, 0.3f) << "the running fade overwrites it on its way to the old target";
    step(4, kQuarter);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
}

TEST_F(AudioManagerWithFadeTest, MissingSourceOrClipWarnsAndChangesNothing) {
    // Index 2 is now within range but holds no clip, which is a different case from an index out
    // of range.
    manager->audioClips.push_back(nullptr);
    manager->PlayAudioByIndex(2);
    EXPECT_EQ(log.warnings().back(), "AudioManagerWithFade: audio clip 2 is not set; the music is unchanged.");
    EXPECT_FALSE(music->isPlaying());
    manager->audioSource = nullptr;
    manager->PlayAudioByIndex(0);
    manager->FadeOutAudio();
    manager->SetVolume(0.5f);
    step(2, kQuarter);
    EXPECT_EQ(log.warnings().back(), "AudioManagerWithFade: 'audioSource' is not set; no music plays.");
    // The master volume is stored even without a source to apply it to.
    EXPECT_EQ(manager->masterVolume, 0.5f);
}

TEST_F(AudioManagerWithFadeTest, SourceDestroyedDuringAFadeEndsIt) {
    manager->PlayAudioByIndex(0);
    // `music` dangles from here on, so the test can only look at the log.
    engine.destroy(music->gameObject());
    step(6, kQuarter);
    EXPECT_TRUE(log.warnings().empty());
}

namespace {
// Sources must exist before the manager's first frame to be covered by the silencing at its start,
// so each test creates both itself.
class SilencingTest : public EngineFixture {
protected:
    AudioSource& source(const std::string& name) { return make(name).addComponent<AudioSource>(); }
};
}  // namespace

TEST_F(SilencingTest, AtStartEveryOtherEnabledSourceGoesOffInactiveObjectsIncluded) {
    auto& music = source("music");
    auto& rhythm = source("rhythm-music");
    auto& inactive = source("sleeping");
    inactive.gameObject().setActive(false);
    auto& alreadyOff = source("off");
    alreadyOff.setEnabled(false);
    auto& manager = make("manager").addComponent<AudioManagerWithFade>();
    manager.audioSource = &music;
    step();
    EXPECT_TRUE(music.enabled());
    EXPECT_FALSE(rhythm.enabled());
    EXPECT_FALSE(inactive.enabled());
    // The count covers `rhythm` and `inactive`. The manager's own source is left out, and one that
    // was already off is not counted.
    EXPECT_EQ(log.infos(), std::vector<std::string>{"Disabled 2 AudioSources."});
    manager.EnableOtherAudioSources();
    EXPECT_TRUE(rhythm.enabled());
    EXPECT_TRUE(inactive.enabled());
    // Only sources that the manager itself switched off are remembered, so this one stays as it
    // was.
    EXPECT_FALSE(alreadyOff.enabled());
    EXPECT_EQ(log.infos().back(), "Re-enabled AudioSources.");
}

TEST_F(SilencingTest, SecondDisableForgetsTheFirstCallsSources) {
    auto& music = source("music");
    auto& first = source("first");
    auto& manager = make("manager").addComponent<AudioManagerWithFade>();
    manager.audioSource = &music;
    manager.disableOtherAudioSources = false;
    step();
    manager.DisableOtherAudioSources();
    auto& second = source("second");
    step();
    manager.DisableOtherAudioSources();
    // `first` is already off at the second call, so that call finds only `second` and replaces the
    // remembered list with it. That is why `first` stays off below.
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"Disabled 1 AudioSources.", "Disabled 1 AudioSources."}));
    manager.EnableOtherAudioSources();
    EXPECT_TRUE(second.enabled());
    EXPECT_FALSE(first.enabled());
}

TEST_F(SilencingTest, DestroyedRememberedSourceIsSkippedAndNoSourceIsNeeded) {
    auto& doomed = source("doomed");
    auto& kept = source("kept");
    // `audioSource` stays unset, so no source is spared and both are switched off.
    auto& manager = make("manager").addComponent<AudioManagerWithFade>();
    step();
    EXPECT_EQ(log.infos(), std::vector<std::string>{"Disabled 2 AudioSources."});
    engine.destroy(doomed.gameObject());
    step();
    manager.EnableOtherAudioSources();
    EXPECT_TRUE(kept.enabled());
    EXPECT_TRUE(log.warnings().empty());
}
