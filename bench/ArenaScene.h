#pragma once
// The arena the frame and lifecycle benchmarks share: a player with the finder, grapple and lock-on, the scene
// singletons, and N melee enemies on rings around the player.
#include <vector>

#include "platform/core/Engine.h"

class MyControlAIMelee;

namespace arena_bench {

constexpr int kEnemyLayer = 9;
constexpr float kFrame = 1.0f / 60.0f;

/// Builds the arena in one batch and returns the enemies' AIs in creation order.
std::vector<MyControlAIMelee*> buildArena(platform::Engine& engine, int enemies);

}  // namespace arena_bench
