#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"

namespace platform {

/// A perspective camera at its object's pose, looking along the transform's forward (+z), +x right, +y up.
class Camera : public Component {
public:
    /// The aspect a camera starts with (1920 / 1080).
    static constexpr float DefaultAspect = 16.0f / 9.0f;

    /// Vertical field of view in degrees (used clamped to [0.01, 179]).
    float fieldOfView = 60;
    /// Width / height; while left at DefaultAspect the pixel size decides (see effectiveAspect).
    float aspect = DefaultAspect;
    /// Screen width in pixels.
    int pixelWidth = 1920;
    /// Screen height in pixels.
    int pixelHeight = 1080;
    /// Near clip distance (stored; conversions do not clip).
    float nearClipPlane = 0.3f;
    /// Far clip distance (stored; conversions do not clip).
    float farClipPlane = 1000;

    /// Joins the list main() walks.
    Camera();
    /// Leaves the list main() walks.
    ~Camera() override;

    /// The aspect the conversions use: `aspect` once set to another value, else pixelWidth / pixelHeight.
    float effectiveAspect() const;
    /// x, y from 0 to 1 across the view (0.5, 0.5 at the centre); z = depth along forward in world units,
    /// negative behind the camera (x and y are then mirrored, as the projection gives them).
    Vector3 worldToViewportPoint(const Vector3& world) const;
    /// As worldToViewportPoint with x, y in pixels.
    Vector3 worldToScreenPoint(const Vector3& world) const;
    /// Ray from the camera position through a viewport point (z ignored).
    Ray viewportPointToRay(const Vector3& viewport) const;
    /// Ray from the camera position through a screen point in pixels (z ignored).
    Ray screenPointToRay(const Vector3& screen) const;

    /// The first camera, in creation order, that is enabled on an active object tagged "MainCamera"; null when none.
    static Camera* main();

private:
    float tanHalfFov() const;
};

}  // namespace platform
