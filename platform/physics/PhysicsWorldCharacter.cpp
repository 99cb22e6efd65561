#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ClosestConvexHit.h"
#include "platform/physics/ContactCollector.h"
#include "platform/physics/PhysicsWorldImpl.h"
// The character controller's collide-and-slide: capsule sweeps with a skin gap, a step up low ledges, and a
// depenetration pass.

namespace platform {

using namespace backend;

namespace {
// What a character's capsule collides with: solid colliders on active objects, except its own and those of
// objects under it (what it carries moves with it, so it could never get clear of them).
bool blocksCharacter(const Collider* col, const GameObject& character) {
    if (!col || col->isTrigger() || !col->gameObject().activeInHierarchy()) return false;
    for (const Transform* t = &col->transform(); t; t = t->parent())
        if (t == &character.transform()) return false;
    return true;
}

struct CharacterSweep : ClosestConvexHit {
    const GameObject* self = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return blocksCharacter(colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), *self);
    }
};
}  // namespace

CollisionFlags PhysicsWorld::moveCharacter(CharacterController& cc, const Vector3& motion, Vector3& velocity) {
    ColliderBody* rec = cc.body_;
    velocity = Vector3::zero();
    if (!rec) return CollisionFlags::None;
    Collider::Geometry g = cc.computeGeometry();
    const float r = std::max(g.radius, 1e-3f);
    const float skin = std::max(cc.skinWidth, 1e-3f);
    const float walkable = std::cos(cc.slopeLimit * Mathf::Deg2Rad);
    btCapsuleShape shape(r, 2.0f * g.halfSegment);
    const btQuaternion rot = bt(g.rotation);
    const Vector3 start = g.center;
    Vector3 pos = start;
    CollisionFlags flags = CollisionFlags::None;

    // One sweep, reaching one skin width past `delta`: the free distance along it, or -1 when nothing is there.
    auto sweep = [&](const Vector3& from, const Vector3& delta, Vector3& normal) -> float {
        float dist = delta.magnitude();
        if (dist < 1e-6f) return -1.0f;
        float total = dist + skin;
        CharacterSweep cb;
        cb.self = &cc.gameObject();
        Vector3 to = from + delta * (total / dist);
        impl_->world->convexSweepTest(&shape, btTransform(rot, bt(from)), btTransform(rot, bt(to)), cb);
        if (!cb.hitObject) return -1.0f;
        normal = fromBt(cb.normal).normalized();
        return cb.m_closestHitFraction * total;
    };
    // How far a move of `dist` may go when the sweep found `free`, keeping the skin gap.
    auto allowed = [&](float free, float dist) { return free < 0.0f ? dist : Mathf::clamp(free - skin, 0.0f, dist); };
    auto classify = [&](const Vector3& n) {
        if (n.y >= walkable) flags = flags | CollisionFlags::Below;
        else if (n.y <= -0.7f) flags = flags | CollisionFlags::Above;
        else flags = flags | CollisionFlags::Sides;
    };

    Vector3 remaining = motion;
    bool stepped = false;
    for (int iter = 0; iter < 5 && remaining.sqrMagnitude() > 1e-12f; ++iter) {
        Vector3 n;
        float dist = remaining.magnitude();
        Vector3 dir = remaining / dist;
        float free = sweep(pos, remaining, n);
        if (free < 0.0f) {
            pos += remaining;
            break;
        }
        float advance = allowed(free, dist);
        pos += dir * advance;
        Vector3 left = remaining - dir * advance;
        // A low ledge: climb stepOffset, go on across, come down onto walkable ground.
        if (!stepped && n.y < walkable && n.y > -0.7f && cc.stepOffset > 0.0f) {
            Vector3 across{left.x, 0, left.z};
            float acrossLen = across.magnitude();
            if (acrossLen > 1e-5f) {
                stepped = true;
                Vector3 m;
                float rise = allowed(sweep(pos, {0, cc.stepOffset, 0}, m), cc.stepOffset);
                Vector3 p1 = pos + Vector3{0, rise, 0};
                Vector3 p2 = p1 + across * (allowed(sweep(p1, across, m), acrossLen) / acrossLen);
                float fall = sweep(p2, {0, -(rise + skin), 0}, m);
                if ((p2 - p1).sqrMagnitude() > 1e-8f && fall >= 0.0f && m.y >= walkable) {
                    pos = p2 - Vector3{0, allowed(fall, rise + skin), 0};
                    flags = flags | CollisionFlags::Below;
                    remaining = Vector3{0, std::max(left.y, 0.0f), 0};
                    continue;
                }
            }
        }
        classify(n);
        remaining = left - n * Vector3::dot(left, n);
        // Sliding must not turn the motion back on itself (corners).
        if (Vector3::dot(remaining, motion) <= 0.0f) break;
    }

    // Depenetration: push out of whatever the capsule still overlaps.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    for (int iter = 0; iter < 4; ++iter) {
        probe.setWorldTransform(btTransform(rot, bt(pos)));
        struct Push : ContactCollector {
            const GameObject* owner = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return blocksCharacter(colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), *owner);
            }
        } cb;
        cb.self = &probe;
        cb.owner = &cc.gameObject();
        impl_->world->contactTest(&probe, cb);
        if (cb.deepest > -1e-4f) break;
        Vector3 push = fromBt(cb.push).normalized();
        pos += push * (-cb.deepest + 1e-3f);
        classify(push);
    }

    Transform& t = cc.transform();
    t.setPosition(t.position() + (pos - start));
    setGeometry(*rec, cc.computeGeometry());
    rec->object->setWorldTransform(poseOf(cc.geometry_));
    if (rec->inWorld) impl_->world->updateSingleAabb(rec->object.get());
    float dt = Time::deltaTime();
    velocity = dt > 0.0f ? (pos - start) / dt : Vector3::zero();
    return flags;
}

}  // namespace platform
