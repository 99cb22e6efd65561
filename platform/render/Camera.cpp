/*
 * Converts between world, viewport and screen coordinates for a perspective view, and finds the
 * main camera. The projection and its inverse share tanHalfFov() and effectiveAspect(), so both
 * must keep using the same values to agree. Screen conversions only scale by the pixel size around
 * the viewport ones. Cameras enter a shared list on construction and leave it on destruction.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"

namespace platform {

namespace {
// Every camera alive, in creation order; main() walks it without allocating.
std::vector<Camera*>& registry() {
    // Built on first use, so it exists before the first camera registers, whatever the order of
    // static initialization.
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() { registry().push_back(this); }

Camera::~Camera() { std::erase(registry(), this); }

float Camera::effectiveAspect() const {
    // The exact comparison means that assigning DefaultAspect also selects the pixel ratio: 800 by
    // 600 then gives about 1.33.
    if (aspect == DefaultAspect && pixelWidth > 0 && pixelHeight > 0)
        return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
    return std::isfinite(aspect) && aspect > 0.0f ? aspect : DefaultAspect;
}

float Camera::tanHalfFov() const {
    // The clamp keeps the half angle below 90 degrees, where the tangent has no finite value; a
    // non-finite angle reads as 60.
    float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 0.01f, 179.0f) : 60.0f;
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    // Uses rotation and position only, so the object's scale does not affect the view.
    Vector3 local = Quaternion::inverse(t.rotation()) * (world - t.position());
    float depth = local.z;
    // Points on the camera plane have no projection; a tiny signed depth keeps the result finite.
    float w = std::fabs(depth) < 1e-6f ? (depth < 0.0f ? -1e-6f : 1e-6f) : depth;
    float th = tanHalfFov();
    float nx = local.x / (w * th * effectiveAspect());
    // With a 90 degree field of view th is 1, so a point 1 up at depth 2 gives 0.5, which maps to
    // 0.75 below.
    float ny = local.y / (w * th);
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, depth};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
    Vector3 v = worldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth), v.y * static_cast<float>(pixelHeight), v.z};
}

Ray Camera::viewportPointToRay(const Vector3& viewport) const {
    float th = tanHalfFov();
    // Undoes the projection at depth 1: viewport 0 to 1 becomes -1 to 1, then widens by the view's
    // half size.
    Vector3 local{(viewport.x * 2.0f - 1.0f) * th * effectiveAspect(), (viewport.y * 2.0f - 1.0f) * th, 1.0f};
    const Transform& t = transform();
    return Ray(t.position(), t.rotation() * local);
}

Ray Camera::screenPointToRay(const Vector3& screen) const {
    // A size of zero or less counts as 1 to avoid dividing by zero.
    float w = pixelWidth > 0 ? static_cast<float>(pixelWidth) : 1.0f;
    float h = pixelHeight > 0 ? static_cast<float>(pixelHeight) : 1.0f;
    return viewportPointToRay({screen.x / w, screen.y / h, screen.z});
}

Camera* Camera::main() {
    for (Camera* c : registry())
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

}  // namespace platform
