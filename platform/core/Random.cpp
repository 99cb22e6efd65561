/*
 * Serves every draw from one lazily created Mersenne Twister, so each draw shifts what later
 * callers get and initState restarts the sequence for all.
 */
#include "platform/core/Random.h"

#include <random>

namespace platform {

namespace {
std::mt19937& gen() {
    static std::mt19937 g(Random::kDefaultSeed);
    return g;
}
}  // namespace

void Random::initState(std::uint32_t seed) { gen().seed(seed); }

float Random::value() {
    // Dividing by the largest draw makes both 0 and 1 reachable.
    return static_cast<float>(static_cast<double>(gen()()) / static_cast<double>(std::mt19937::max()));
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen());
}

Vector3 Random::insideUnitSphere() {
    // Redraws points from the enclosing cube until one falls inside, about 52% per try, so the
    // number of draws used varies.
    for (;;) {
        Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace platform
