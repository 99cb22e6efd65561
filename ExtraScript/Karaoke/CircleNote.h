#pragma once
#include "platform/core/Vector2.h"

/// One note of the rhythm list: when to tap (seconds on the music's playback position) and where its circle sits.
struct CircleNote {
    float time = 0;
    /// x and y of the circle's local position under the canvas; z is always 0.
    platform::Vector2 position;
};
