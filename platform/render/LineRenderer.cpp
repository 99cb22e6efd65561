/*
 * Stores a polyline's points and guards access to them. Single-point calls go through
 * validIndex(), which logs a bad index, and bulk writes resize through setPositionCount() before
 * copying.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace platform {

void LineRenderer::setPositionCount(int count) {
    // Clamped before the cast, since -1 as an unsigned size would ask for an enormous vector.
    positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

bool LineRenderer::validIndex(int index, const char* op) const {
    if (index >= 0 && index < positionCount()) return true;
    Log::warning(std::string("[LineRenderer] '") + gameObject().name() + "': " + op + " index " +
                 std::to_string(index) + " is outside the " + std::to_string(positionCount()) + " positions.");
    return false;
}

void LineRenderer::setPosition(int index, const Vector3& p) {
    if (validIndex(index, "setPosition")) positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::getPosition(int index) const {
    if (!validIndex(index, "getPosition")) return Vector3::zero();
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPositions(const Vector3* pts, int count) {
    if (count > 0 && !pts) {
        Log::warning("[LineRenderer] '" + gameObject().name() + "': setPositions was given no points.");
        // Returns before the resize, so the existing points survive.
        return;
    }
    // Must come before the copy, which needs room for count points. Growing can move the storage,
    // so pts must not point into positions_.
    setPositionCount(count);
    if (count > 0) std::copy(pts, pts + count, positions_.begin());
}

}  // namespace platform
