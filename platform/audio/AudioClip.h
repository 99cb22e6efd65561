#pragma once
#include <memory>
#include <string>

namespace platform {

/// A sound asset: a name and a length. Headless, so there are no samples; shared by every source that plays it.
class AudioClip {
public:
    /// Asset name (shown in logs and the demo timeline).
    std::string name;
    /// Length in seconds (never negative).
    float length = 0;

    /// A clip of that name and length; a negative or non-finite length reads 0.
    static std::shared_ptr<AudioClip> create(std::string name, float lengthSeconds);
};

}  // namespace platform
