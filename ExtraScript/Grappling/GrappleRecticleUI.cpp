/*
 * Reads the grapple's hover state every frame and either switches the marker object off or places
 * it at the hover point's projection on the screen.
 */
#include "ExtraScript/Grappling/GrappleRecticleUI.h"

#include "ExtraScript/Grappling/EdgeGrappleFinder.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/ScreenRect.h"

using namespace platform;

void GrappleReticleSimpleFollow::onUpdate() {
    GrappleAuto* grapple = source.get();
    ScreenRect* marker = reticle.get();
    if (!grapple || !marker) return;
    GameObject& markerObject = marker->gameObject();
    if (!grapple->HoverCollider()) {
        markerObject.setActive(false);
        return;
    }
    Camera* cam = Camera::main();
    // Without a main camera there is no screen to place the marker on.
    if (!warnings_.require(cam != nullptr, "GrappleReticleSimpleFollow", "main camera", "reticle hidden")) {
        markerObject.setActive(false);
        return;
    }
    markerObject.setActive(true);
    const Vector3 s = cam->worldToScreenPoint(grapple->HoverPoint());
    // The z value is the depth in front of the camera. A point behind it, say at z = -2, still
    // comes with x and y, so they must not be used.
    if (s.z <= 0.0f)
        markerObject.setActive(false);
    else
        marker->position = Vector2(s.x, s.y);
}
