#pragma once
#include <cstdint>

#include "platform/core/LayerMask.h"
#include "platform/core/Vector3.h"

namespace platform {

class Collider;

/// What a query's filter and its sphere test read of one registered collider, copied from the collider and its
/// object whenever they change. The physics world keeps these in one dense array, at the collider's place in its
/// list, and the collider's collision object (or the body carrying it) names its entry by its user index, so a
/// broadphase candidate is filtered without visiting the collider and then its object.
struct QueryRecord {
    Vector3 center;                // the collider's geometry centre
    float radius = 0;              // its radius, for a sphere
    Collider* collider = nullptr;
    std::int8_t layer = 0;         // the object's layer
    bool active = false;           // the object is active in the hierarchy
    bool trigger = false;
    bool sphere = false;           // a sphere: the overlap test needs nothing more

    /// The query rule: an active object on a layer of the mask, and a trigger only when triggers are hit.
    bool passes(LayerMask mask, bool hitTriggers) const {
        return active && mask.contains(layer) && (hitTriggers || !trigger);
    }
};

}  // namespace platform
