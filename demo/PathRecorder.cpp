/*
 * Thins offered positions into a spaced, bounded list before they are stored.
 */
#include "PathRecorder.h"

void PathRecorder::add(const platform::Vector3& p) {
    if (!enabled_ || points_.size() >= kMaxPoints) return;
    if (!points_.empty() && platform::Vector3::distance(points_.back(), p) < kMinStep) return;
    points_.push_back(p);
}
