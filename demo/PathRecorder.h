#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Vector3.h"

/// A path sampled for a picture, bounded however long the run: nothing unless a picture is asked for, a point
/// only once the path has moved kMinStep from the last one kept, and at most kMaxPoints (later points are dropped).
class PathRecorder {
public:
    static constexpr float kMinStep = 0.05f;
    static constexpr std::size_t kMaxPoints = 10000;

    PathRecorder() = default;
    explicit PathRecorder(bool enabled) : enabled_(enabled) {}

    /// Offers the position of this frame.
    void add(const platform::Vector3& p);
    const std::vector<platform::Vector3>& points() const { return points_; }
    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }

private:
    bool enabled_ = false;
    std::vector<platform::Vector3> points_;
};
