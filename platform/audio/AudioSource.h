#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

/// Plays clips headless: nothing is heard, the playback position and the one-shots are observable.
/// The position advances by unscaled time (times pitch) in AudioSystem::frameBegin, so the time scale never
/// affects it. A source that is switched off or whose object is inactive stops and does not advance.
class AudioSource : public Component {
public:
    /// One recorded playOneShot call.
    struct OneShot {
        /// The clip played.
        std::shared_ptr<AudioClip> clip;
        /// The volume scale it was played with.
        float volumeScale = 1;
    };

    /// The clip play() starts; may be null.
    std::shared_ptr<AudioClip> clip;
    /// Loudness 0..1 (recorded only).
    float volume = 1;
    /// Wraps the position at the clip's end instead of stopping.
    bool loop = false;
    /// Starts the clip each time the source becomes live.
    bool playOnAwake = false;
    /// Playback speed factor for the position (negative reads 0).
    float pitch = 1;

    /// Leaves the audio system's list if still on it.
    ~AudioSource() override;

    /// Plays the clip from the start; ignored while switched off or inactive; without a clip, logs a warning.
    void play();
    /// Stops the clip and every one-shot; the position goes back to 0.
    void stop();
    /// Holds the clip and the one-shots at their positions; isPlaying reads false until play().
    void pause();
    /// True while the clip plays (not paused, not past its end) or a one-shot still sounds.
    bool isPlaying() const;
    /// Playback position of the clip in seconds.
    float time() const { return time_; }
    /// Moves the playback position, clamped to [0, clip length].
    void setTime(float seconds);
    /// Plays a clip over the current one for its length and records it; ignored while switched off or inactive;
    /// a missing clip logs a warning.
    void playOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1);
    /// The latest one-shots played by this source (at most kOneShotHistory), oldest first.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    /// How many one-shots this source has played in all.
    std::size_t oneShotCount() const { return oneShotCount_; }
    /// How many one-shots oneShots() keeps: a long session must not grow the record for ever.
    static constexpr std::size_t kOneShotHistory = 32;

    /// Every source of the loaded scenes in creation order (inactive objects only when asked).
    static std::vector<AudioSource*> allSources(bool includeInactive);

    /// Advances the position by dt unscaled seconds; called by AudioSystem.
    void advance(float dt);

    /// Joins the audio system; starts the clip when playOnAwake is set.
    void onEnable() override;
    /// Stops (position back to 0) and leaves the audio system.
    void onDisable() override;

private:
    void warnNoClip(const char* field) const;

    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool registered_ = false;
    std::vector<OneShot> oneShots_;
    std::size_t oneShotCount_ = 0;
    std::vector<float> oneShotRemaining_;  // seconds left of each sounding one-shot
};

}  // namespace platform
