/*
 * Derives the hit's transform from its collider on demand, so a miss gives null.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

namespace platform {

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace platform
