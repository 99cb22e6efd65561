#pragma once
#include <cstddef>

#include "DemoRunner.h"
#include "LevelPicture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"

/// Adds two spline ropes near `origin` (on a floor of their own) and what `player` lacks for riding them
/// (RopeController, rigid body, MovementController, a collider tagged "Player"), and schedules the scripted ride
/// from `startTime`: walk into the first rope's volume and mount, ride to the far end, turn back and jump off;
/// walk into the second rope and be released by ForceExitRope. Returns the time at which the course ends.
float addRopeCourse(DemoRunner& run, platform::GameObject& player, const platform::Vector3& origin, float startTime);

/// Points of the paths the course keeps for its picture (recorded only when a top-down picture is asked for).
std::size_t ropeCoursePathPoints(DemoRunner& run);

/// Adds the rope volumes, curves and control points, each stretch of walking and each ride with its mount and
/// dismount (top-down, x and z) to a picture, with their legend entries.
void drawRopeCourse(DemoRunner& run, LevelPicture& picture);
