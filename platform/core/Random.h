#pragma once
#include <cstdint>

#include "platform/core/Vector3.h"

namespace platform {

/// The engine's one shared random generator (seedable; deterministic for a seed).
class Random {
public:
    /// The seed the generator starts from in a new process.
    static constexpr std::uint32_t kDefaultSeed = 12345u;
    static void initState(std::uint32_t seed);
    /// Uniform float in [min, max], both ends included.
    static float range(float min, float max);
    /// Uniform integer in [min, max): max excluded; min when max <= min.
    static int range(int min, int max);
    /// Uniform float in [0, 1], both ends included.
    static float value();
    /// Uniform point inside or on the unit sphere.
    static Vector3 insideUnitSphere();
};

}  // namespace platform
