#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"
#include "platform/ui/Color.h"

namespace platform {

/// A polyline drawn through its points (world space, or the object's local space).
class LineRenderer : public Component {
public:
    /// Width at the first point, world units.
    float startWidth = 0.1f;
    /// Width at the last point, world units.
    float endWidth = 0.1f;
    /// Points are world positions; else local to the object's transform.
    bool useWorldSpace = true;
    /// Material shared with other renderers; may be null.
    std::shared_ptr<Material> sharedMaterial;
    /// Colour at the first point.
    Color startColor = Color::white;
    /// Colour at the last point.
    Color endColor = Color::white;

    /// Sets the number of points (negative reads 0); new points are zero. Never shrinks the storage, so
    /// setting the same or a smaller count does not allocate.
    void setPositionCount(int count);
    /// Number of points.
    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Writes one point; an index outside the count logs a warning and changes nothing.
    void setPosition(int index, const Vector3& p);
    /// One point; an index outside the count logs a warning and gives zero.
    Vector3 getPosition(int index) const;
    /// Sets the count to `count` and copies the points (a null array with a positive count logs a warning).
    void setPositions(const Vector3* pts, int count);
    /// Every point in order.
    const std::vector<Vector3>& positions() const { return positions_; }

    /// Pure data: the engine calls none of its callbacks.
    bool receivesCallbacks() const override { return false; }

private:
    bool validIndex(int index, const char* op) const;
    std::vector<Vector3> positions_;
};

}  // namespace platform
