#pragma once
// Internal to the physics world: conversions to Bullet's types, the broadphase groups and small shared helpers.
// Game code and the rest of the engine never include this header.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"

static_assert(sizeof(btScalar) == 4, "the physics backend must be the float build");

namespace platform::backend {

inline btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform poseOf(const Collider::Geometry& g) { return btTransform(bt(g.rotation), bt(g.center)); }

// Broadphase groups. Simulation pairs need each side's group in the other's mask.
constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr int kKinematic = 4;
constexpr int kCharacter = 16;
constexpr int kTrigger = 32;
constexpr int kAttached = 64;  // extra colliders of a rigid body's object: queries and triggers only

inline int maskOf(int group) {
    switch (group) {
        case kDynamic: return kStatic | kDynamic | kKinematic | kCharacter | kTrigger;
        case kStatic: return kDynamic | kTrigger;
        case kKinematic: return kDynamic | kTrigger;
        case kCharacter: return kDynamic | kTrigger;
        case kAttached: return kTrigger;
        default: return kStatic | kDynamic | kKinematic | kCharacter | kTrigger | kAttached;
    }
}

constexpr float kLongestCast = 1e6f;

inline Collider* colliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

inline bool sameDims(const Collider::Geometry& a, const Collider::Geometry& b) {
    return a.kind == b.kind && a.radius == b.radius && a.halfSegment == b.halfSegment && a.axis == b.axis &&
           a.halfExtents.x == b.halfExtents.x && a.halfExtents.y == b.halfExtents.y &&
           a.halfExtents.z == b.halfExtents.z && a.scale.x == b.scale.x && a.scale.y == b.scale.y &&
           a.scale.z == b.scale.z;
}

// Places a rigid body directly: world and interpolation pose, its box (unless the coming step updates it), and no
// pairs cached from the old place.
void teleport(btDiscreteDynamicsWorld& world, btRigidBody& b, const btTransform& pose, bool updateBox = true);

}  // namespace platform::backend
