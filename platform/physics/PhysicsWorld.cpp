#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletBlockPool.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"

static_assert(sizeof(btScalar) == 4, "the physics backend must be the float build");

namespace platform {

namespace {

btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform poseOf(const Collider::Geometry& g) { return btTransform(bt(g.rotation), bt(g.center)); }

// Broadphase groups. Simulation pairs need each side's group in the other's mask.
constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr int kKinematic = 4;
constexpr int kCharacter = 16;
constexpr int kTrigger = 32;
constexpr int kAttached = 64;  // extra colliders of a rigid body's object: queries and triggers only

int maskOf(int group) {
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

Collider* colliderOf(const btCollisionObject* o) { return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr; }

// The nearest hit of a convex sweep, with its world normal and point; subclasses choose what it may hit.
struct ClosestConvexHit : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : hitObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Group and mask as Bullet tests them, and never two colliders of one object: a character controller and a
// rigid body on the same object would otherwise push each other apart for ever.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Collider* a = colliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Collider* b = colliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return !a || !b || &a->gameObject() != &b->gameObject();
    }
};

bool sameDims(const Collider::Geometry& a, const Collider::Geometry& b) {
    return a.kind == b.kind && a.radius == b.radius && a.halfSegment == b.halfSegment && a.axis == b.axis &&
           a.halfExtents.x == b.halfExtents.x && a.halfExtents.y == b.halfExtents.y &&
           a.halfExtents.z == b.halfExtents.z && a.scale.x == b.scale.x && a.scale.y == b.scale.y &&
           a.scale.z == b.scale.z;
}

}  // namespace

/// Backend record of a rigid body.
struct RigidBodyState {
    Rigidbody* rb = nullptr;
    std::size_t index = 0;  // place in the world's list
    std::unique_ptr<btRigidBody> body;
    ColliderBody* primary = nullptr;  // collider whose shape the body carries
    bool inWorld = false;
    bool written = false;  // pose written to the transform by this step
};

/// Backend record of a collider: its shape and its own collision object (used unless a rigid body carries it).
struct ColliderBody {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    std::size_t index = 0;  // place in the world's list
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;  // the mesh shape does not own it
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    RigidBodyState* carrier = nullptr;
    Collider::Geometry built;  // dimensions the shape was built with
    Vector3 offset;            // shape centre in the object's rotated frame (rigid body pose <-> object pose)

    btCollisionObject* active() const {
        return carrier ? static_cast<btCollisionObject*>(carrier->body.get()) : object.get();
    }
};

struct PhysicsWorld::Impl {
    struct Pair {
        std::uint64_t a, b;
        ColliderBody* ca;
        ColliderBody* cb;
        bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Event {
        Collider* a;
        Collider* b;
        bool enter;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btEmptyShape emptyShape;
    PairFilter pairFilter;
    std::vector<std::unique_ptr<ColliderBody>> colliders;
    std::vector<std::unique_ptr<RigidBodyState>> bodies;
    std::uint64_t nextSerial = 1;
    std::vector<Pair> pairs, nextPairs;
    std::vector<Event> events;
    bool delivering = false;
    std::size_t pendingFrom = 0;  // events from here on have not started to be delivered
    mutable std::vector<const Collider*> excluded;
    // Declared last so it goes first: the world must die before the broadphase, dispatcher and solver.
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    Impl() {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
        world->getDispatchInfo().m_deterministicOverlappingPairs = true;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        // Static objects are kept asleep and updated by hand, so a step costs by the moving objects.
        world->setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // The world owns nothing; take everything out before the records go.
        for (auto& b : bodies) {
            if (b->inWorld) world->removeRigidBody(b->body.get());
            b->rb->world_ = nullptr;
            b->rb->state_ = nullptr;
        }
        for (auto& c : colliders) {
            if (c->inWorld) world->removeCollisionObject(c->object.get());
            c->collider->world_ = nullptr;
            c->collider->body_ = nullptr;
        }
        world.reset();
    }

    RigidBodyState* bodyOn(const GameObject& go) const {
        for (auto& b : bodies)
            if (&b->rb->gameObject() == &go) return b.get();
        return nullptr;
    }

    // Unordered removal: nothing depends on the lists' order, and scenes remove thousands at once.
    template <class T>
    static void unlist(std::vector<std::unique_ptr<T>>& list, T* item) {
        std::size_t i = item->index;
        if (i + 1 != list.size()) {
            list[i] = std::move(list.back());
            list[i]->index = i;
        }
        list.pop_back();
    }

    bool filter(const Collider* c, LayerMask mask, bool hitTriggers) const {
        if (!c || !c->gameObject().activeInHierarchy()) return false;
        if (!mask.contains(c->gameObject().layer())) return false;
        if (c->isTrigger() && !hitTriggers) return false;
        return true;
    }
};

namespace {

// Broadphase candidates whose boxes touch an AABB or a ray; the caller does the exact test.
template <class F>
struct AabbVisitor : btBroadphaseAabbCallback {
    F fn;
    explicit AabbVisitor(F f) : fn(std::move(f)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        fn(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

template <class F>
struct RayVisitor : btBroadphaseRayCallback {
    F fn;
    RayVisitor(const btVector3& from, const btVector3& to, F f) : fn(std::move(f)) {
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        fn(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Deepest real contact (distance <= 0) between a query object and others.
struct ContactCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        btScalar d = cp.getDistance();
        if (d > 0) return 0;
        touching = true;
        if (d < deepest) {
            deepest = d;
            // The normal on B points from B toward A.
            push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineService(engine), impl_((BulletBlockPool::install(), std::make_unique<Impl>())) {
    impl_->world->setGravity(bt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const Vector3& g) {
    gravity_ = g;
    impl_->world->setGravity(bt(g));
    // Bodies without gravity keep theirs at zero (the world call resets every body).
    for (auto& b : impl_->bodies)
        if (!b->rb->useGravity()) b->body->setGravity(btVector3(0, 0, 0));
}

// ---- colliders ---------------------------------------------------------------------------------------------

namespace {

void buildShape(ColliderBody& rec) {
    const Collider::Geometry& g = rec.collider->geometry();
    rec.meshInterface.reset();
    switch (g.kind) {
        case Collider::Geometry::Kind::Sphere:
            rec.shape = std::make_unique<btSphereShape>(std::max(g.radius, 1e-4f));
            break;
        case Collider::Geometry::Kind::Box:
            // The box margin lies inside the half extents, so faces stay exact.
            rec.shape = std::make_unique<btBoxShape>(bt(g.halfExtents));
            rec.shape->setMargin(std::min({0.04f, g.halfExtents.x, g.halfExtents.y, g.halfExtents.z}));
            break;
        case Collider::Geometry::Kind::Capsule: {
            float r = std::max(g.radius, 1e-4f), h = 2.0f * g.halfSegment;
            if (g.axis == 0) rec.shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (g.axis == 2) rec.shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else rec.shape = std::make_unique<btCapsuleShape>(r, h);
            break;
        }
        case Collider::Geometry::Kind::ConvexMesh:
        case Collider::Geometry::Kind::TriangleMesh: {
            auto* mesh = static_cast<const MeshCollider*>(rec.collider);
            const auto& verts = mesh->vertices();
            rec.meshVertices.clear();
            for (const Vector3& v : verts) {
                Vector3 s = Vector3::scale(v, g.scale);
                rec.meshVertices.insert(rec.meshVertices.end(), {s.x, s.y, s.z});
            }
            if (g.kind == Collider::Geometry::Kind::ConvexMesh || verts.empty()) {
                auto hull = std::make_unique<btConvexHullShape>();
                for (std::size_t i = 0; i < verts.size(); ++i)
                    hull->addPoint(btVector3(rec.meshVertices[3 * i], rec.meshVertices[3 * i + 1],
                                             rec.meshVertices[3 * i + 2]),
                                   false);
                if (verts.empty()) hull->addPoint(btVector3(0, 0, 0), false);
                // A hull's margin lies outside it; queries want the exact hull.
                hull->setMargin(0);
                hull->recalcLocalAabb();
                rec.shape = std::move(hull);
                break;
            }
            rec.meshIndices.clear();
            const auto& tris = mesh->triangles();
            int n = static_cast<int>(verts.size());
            for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
                // Triangles naming missing vertices are dropped rather than read out of range.
                if (tris[i] < 0 || tris[i] >= n || tris[i + 1] < 0 || tris[i + 1] >= n || tris[i + 2] < 0 ||
                    tris[i + 2] >= n)
                    continue;
                rec.meshIndices.insert(rec.meshIndices.end(), {tris[i], tris[i + 1], tris[i + 2]});
            }
            if (rec.meshIndices.empty()) {
                rec.shape = std::make_unique<btSphereShape>(1e-4f);
                break;
            }
            rec.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                n, rec.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            rec.shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshInterface.get(), true);
            break;
        }
    }
    rec.built = g;
}

void computeOffset(ColliderBody& rec) {
    const Transform& t = rec.collider->transform();
    rec.offset = Quaternion::inverse(t.rotation()) * (rec.collider->geometry().center - t.position());
}

int ownGroupOf(const ColliderBody& rec, bool onBodyObject) {
    if (rec.collider->isTrigger()) return kTrigger;
    if (dynamic_cast<const CharacterController*>(rec.collider)) return kCharacter;
    return onBodyObject ? kAttached : kStatic;
}
}  // namespace

void PhysicsWorld::addCollider(Collider& c) {
    if (c.body_) return;
    auto rec = std::make_unique<ColliderBody>();
    rec->collider = &c;
    rec->serial = impl_->nextSerial++;
    c.world_ = this;
    c.body_ = rec.get();
    c.geometry_ = c.computeGeometry();
    buildShape(*rec);
    computeOffset(*rec);
    rec->object = std::make_unique<btCollisionObject>();
    rec->object->setCollisionShape(rec->shape.get());
    rec->object->setUserPointer(&c);
    rec->object->setWorldTransform(poseOf(c.geometry_));
    rec->index = impl_->colliders.size();
    impl_->colliders.push_back(std::move(rec));
    reconcile(c.gameObject());
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderBody* rec = c.body_;
    if (!rec) return;
    // Leaves of every pair this collider is part of. An enter nobody has heard yet is withdrawn instead, so no
    // callback meets a collider that is already gone.
    auto& pairs = impl_->pairs;
    auto& events = impl_->events;
    for (const auto& p : pairs) {
        if (p.ca != rec && p.cb != rec) continue;
        auto pending = std::find_if(events.begin() + static_cast<std::ptrdiff_t>(impl_->pendingFrom), events.end(),
                                    [&p](const Impl::Event& e) {
                                        return e.enter && e.a == p.ca->collider && e.b == p.cb->collider;
                                    });
        if (pending != events.end()) events.erase(pending);
        else events.push_back({p.ca->collider, p.cb->collider, false});
    }
    std::erase_if(pairs, [rec](const Impl::Pair& p) { return p.ca == rec || p.cb == rec; });

    if (rec->inWorld) impl_->world->removeCollisionObject(rec->object.get());
    rec->inWorld = false;
    RigidBodyState* carrier = rec->carrier;
    rec->carrier = nullptr;
    c.body_ = nullptr;
    c.world_ = nullptr;
    if (carrier) {
        carrier->primary = nullptr;
        rebuildBody(*carrier);
    }
    GameObject& go = c.gameObject();
    Impl::unlist(impl_->colliders, rec);
    if (!go.isDestroyed()) reconcile(go);
    deliverEvents();
}

void PhysicsWorld::refreshCollider(Collider& c) {
    ColliderBody* rec = c.body_;
    if (!rec) return;
    if (rec->inWorld) impl_->world->removeCollisionObject(rec->object.get());
    rec->inWorld = false;
    RigidBodyState* carrier = rec->carrier;
    if (carrier && carrier->inWorld) {
        impl_->world->removeRigidBody(carrier->body.get());
        carrier->inWorld = false;
    }
    c.geometry_ = c.computeGeometry();
    buildShape(*rec);
    computeOffset(*rec);
    rec->object->setCollisionShape(rec->shape.get());
    rec->object->setWorldTransform(poseOf(c.geometry_));
    if (carrier) rebuildBody(*carrier);
    reconcile(c.gameObject());
}

void PhysicsWorld::reconcile(GameObject& go) {
    RigidBodyState* rbs = impl_->bodyOn(go);
    if (rbs) {
        ColliderBody* want = nullptr;
        for (auto& comp : go.components()) {
            auto* col = dynamic_cast<Collider*>(comp.get());
            if (!col || !col->body_ || col->isTrigger() || dynamic_cast<CharacterController*>(col)) continue;
            want = col->body_;
            break;
        }
        if (rbs->primary != want) {
            if (rbs->primary) rbs->primary->carrier = nullptr;
            rbs->primary = want;
            if (want) {
                if (want->inWorld) impl_->world->removeCollisionObject(want->object.get());
                want->inWorld = false;
                want->carrier = rbs;
            }
            rebuildBody(*rbs);
        }
    }
    for (auto& comp : go.components()) {
        auto* col = dynamic_cast<Collider*>(comp.get());
        if (!col || !col->body_) continue;
        ColliderBody& rec = *col->body_;
        if (rec.carrier || rec.inWorld) continue;
        int group = ownGroupOf(rec, rbs != nullptr);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (group == kTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rec.object->setCollisionFlags(flags);
        rec.object->setWorldTransform(poseOf(col->geometry_));
        impl_->world->addCollisionObject(rec.object.get(), group, maskOf(group));
        // Triggers stay awake so their pairs are tested every step; other static objects sleep.
        rec.object->forceActivationState(group == kTrigger || group == kCharacter || group == kAttached
                                             ? DISABLE_DEACTIVATION
                                             : ISLAND_SLEEPING);
        rec.inWorld = true;
    }
}

// ---- rigid bodies ------------------------------------------------------------------------------------------

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.state_) return;
    auto st = std::make_unique<RigidBodyState>();
    st->rb = &rb;
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl_->emptyShape);
    st->body = std::make_unique<btRigidBody>(info);
    st->body->setUserPointer(nullptr);
    st->body->setLinearVelocity(bt(rb.velocity_));
    st->body->setAngularVelocity(bt(rb.angularVelocity_));
    rb.world_ = this;
    rb.state_ = st.get();
    RigidBodyState* raw = st.get();
    raw->index = impl_->bodies.size();
    impl_->bodies.push_back(std::move(st));
    rebuildBody(*raw);
    reconcile(rb.gameObject());
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    RigidBodyState* st = rb.state_;
    if (!st) return;
    rb.velocity_ = fromBt(st->body->getLinearVelocity());
    rb.angularVelocity_ = fromBt(st->body->getAngularVelocity());
    if (st->inWorld) impl_->world->removeRigidBody(st->body.get());
    st->inWorld = false;
    ColliderBody* primary = st->primary;
    if (primary) primary->carrier = nullptr;
    rb.world_ = nullptr;
    rb.state_ = nullptr;
    Impl::unlist(impl_->bodies, st);
    GameObject& go = rb.gameObject();
    // The object's colliders fall back to static ones.
    for (auto& comp : go.components()) {
        auto* col = dynamic_cast<Collider*>(comp.get());
        if (col && col->body_ && col->body_->inWorld && !col->isTrigger()) {
            impl_->world->removeCollisionObject(col->body_->object.get());
            col->body_->inWorld = false;
        }
    }
    if (!go.isDestroyed()) reconcile(go);
}

void PhysicsWorld::rebuildBody(RigidBodyState& st) {
    btRigidBody* b = st.body.get();
    Rigidbody& rb = *st.rb;
    if (st.inWorld) impl_->world->removeRigidBody(b);
    st.inWorld = false;
    btCollisionShape* shape = st.primary ? st.primary->shape.get() : &impl_->emptyShape;
    b->setCollisionShape(shape);
    b->setUserPointer(st.primary ? st.primary->collider : nullptr);
    bool kinematic = rb.isKinematic();
    if (b->isKinematicObject() && !kinematic) {
        // The velocity a kinematic body got from its scripted motion must not launch it.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    }
    float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (st.primary && shape->isConvex()) shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    b->setMassProps(mass, inertia);
    b->updateInertiaTensor();
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    int bodyFlags = b->getFlags();
    if (rb.useGravity()) bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    b->setFlags(bodyFlags);
    const Transform& t = rb.transform();
    Vector3 offset = st.primary ? st.primary->offset : Vector3::zero();
    btTransform pose(bt(t.rotation()), bt(t.position() + t.rotation() * offset));
    b->setWorldTransform(pose);
    b->setInterpolationWorldTransform(pose);
    int group = kinematic ? kKinematic : kDynamic;
    impl_->world->addRigidBody(b, group, maskOf(group));
    st.inWorld = true;
    if (kinematic) {
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0);
    }
    b->setGravity(rb.useGravity() ? bt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    if (rb.state_) rebuildBody(*rb.state_);
}

void PhysicsWorld::bodyPose(const Rigidbody& rb, Vector3& position, Quaternion& rotation) const {
    const RigidBodyState& st = *rb.state_;
    const btTransform& w = st.body->getWorldTransform();
    rotation = fromBt(w.getRotation());
    Vector3 offset = st.primary ? st.primary->offset : Vector3::zero();
    position = fromBt(w.getOrigin()) - rotation * offset;
}

namespace {
void teleport(btDiscreteDynamicsWorld& world, btRigidBody& b, const btTransform& pose) {
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    if (b.getBroadphaseHandle()) {
        world.updateSingleAabb(&b);
        world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.getBroadphaseHandle(),
                                                                            world.getDispatcher());
    }
}
}  // namespace

void PhysicsWorld::setBodyPose(Rigidbody& rb, const Vector3& position, const Quaternion& rotation) {
    RigidBodyState& st = *rb.state_;
    Vector3 offset = st.primary ? st.primary->offset : Vector3::zero();
    teleport(*impl_->world, *st.body, btTransform(bt(rotation), bt(position + rotation * offset)));
    rb.transform().setPositionAndRotation(position, rotation);
    if (st.primary) st.primary->collider->geometry_ = st.primary->collider->computeGeometry();
}

Vector3 PhysicsWorld::bodyVelocity(const Rigidbody& rb, bool angular) const {
    const btRigidBody& b = *rb.state_->body;
    return fromBt(angular ? b.getAngularVelocity() : b.getLinearVelocity());
}

void PhysicsWorld::setBodyVelocity(Rigidbody& rb, bool angular, const Vector3& v) {
    btRigidBody& b = *rb.state_->body;
    if (angular) b.setAngularVelocity(bt(v));
    else b.setLinearVelocity(bt(v));
    // Setting a velocity does not wake a body by itself.
    if (!rb.isKinematic()) b.activate(true);
}

void PhysicsWorld::addBodyForce(Rigidbody& rb, const Vector3& force, int mode) {
    btRigidBody& b = *rb.state_->body;
    btVector3 f = bt(force);
    switch (static_cast<Rigidbody::ForceMode>(mode)) {
        case Rigidbody::ForceMode::Force: b.applyCentralForce(f); break;
        case Rigidbody::ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case Rigidbody::ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f); break;
        case Rigidbody::ForceMode::Acceleration:
            b.applyCentralForce(f * (b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f));
            break;
    }
    b.activate(true);
}

void PhysicsWorld::setBodySleeping(Rigidbody& rb, bool sleeping) {
    btRigidBody& b = *rb.state_->body;
    if (rb.isKinematic()) return;
    if (sleeping) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(ISLAND_SLEEPING);
    } else {
        b.activate(true);
    }
}

bool PhysicsWorld::bodySleeping(const Rigidbody& rb) const {
    return rb.state_->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- transforms and stepping -------------------------------------------------------------------------------

void PhysicsWorld::syncObject(GameObject& go) {
    for (auto& comp : go.components()) {
        Component* c = comp.get();
        if (auto* col = dynamic_cast<Collider*>(c)) {
            ColliderBody* rec = col->body_;
            if (!rec) continue;
            Collider::Geometry g = col->computeGeometry();
            if (!sameDims(g, rec->built)) {
                refreshCollider(*col);
                continue;
            }
            col->geometry_ = g;
            computeOffset(*rec);
            if (rec->carrier) {
                if (!rec->carrier->written) teleport(*impl_->world, *rec->carrier->body, poseOf(g));
            } else {
                rec->object->setWorldTransform(poseOf(g));
                if (rec->inWorld) impl_->world->updateSingleAabb(rec->object.get());
            }
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
            RigidBodyState* st = rb->state_;
            if (!st || st->primary || st->written) continue;
            const Transform& t = rb->transform();
            teleport(*impl_->world, *st->body, btTransform(bt(t.rotation()), bt(t.position())));
        }
    }
}

void PhysicsWorld::syncTree(Transform& t) {
    if (t.gameObject().isDestroyed()) return;
    syncObject(t.gameObject());
    for (Transform* child : t.children()) syncTree(*child);
}

void PhysicsWorld::syncTransforms() {
    Transform::drainMoved([this](Transform& t) { syncTree(t); });
}

void PhysicsWorld::physicsStep(float dt) {
    syncTransforms();
    for (auto& st : impl_->bodies) {
        Rigidbody& rb = *st->rb;
        if (!rb.hasMovePosition_ && !rb.hasMoveRotation_) continue;
        btTransform cur = st->body->getWorldTransform();
        Vector3 offset = st->primary ? st->primary->offset : Vector3::zero();
        Quaternion q = rb.hasMoveRotation_ ? rb.moveRotation_ : fromBt(cur.getRotation());
        Vector3 p = rb.hasMovePosition_ ? rb.movePosition_ : fromBt(cur.getOrigin()) - fromBt(cur.getRotation()) * offset;
        btTransform target(bt(q), bt(p + q * offset));
        // A kinematic body reaches the target through the step (it gets the velocity to push others).
        if (rb.isKinematic()) st->body->setWorldTransform(target);
        else teleport(*impl_->world, *st->body, target);
        st->written = true;  // the transform follows after the step
        rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
    }
    impl_->world->stepSimulation(dt, 0);
    updateTriggers();
    for (auto& st : impl_->bodies) {
        if (!st->inWorld) continue;
        bool dynamicAwake = !st->rb->isKinematic() && st->body->isActive();
        if (!dynamicAwake && !st->written) continue;
        const btTransform& w = st->body->getWorldTransform();
        Quaternion q = fromBt(w.getRotation());
        Vector3 offset = st->primary ? st->primary->offset : Vector3::zero();
        st->rb->transform().setPositionAndRotation(fromBt(w.getOrigin()) - q * offset, q);
        st->written = true;
    }
    // Other colliders under moved bodies follow; the bodies themselves are already where Bullet put them.
    syncTransforms();
    for (auto& st : impl_->bodies) st->written = false;
    deliverEvents();
}

void PhysicsWorld::updateTriggers() {
    auto& next = impl_->nextPairs;
    next.clear();
    btCollisionDispatcher& d = impl_->dispatcher;
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        Collider* c0 = colliderOf(m->getBody0());
        Collider* c1 = colliderOf(m->getBody1());
        if (!c0 || !c1 || !c0->body_ || !c1->body_) continue;
        if (!c0->isTrigger() && !c1->isTrigger()) continue;
        if (&c0->gameObject() == &c1->gameObject()) continue;
        bool touching = false;
        for (int k = 0; k < m->getNumContacts() && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0;
        if (!touching) continue;
        ColliderBody* a = c0->body_;
        ColliderBody* b = c1->body_;
        if (a->serial > b->serial) std::swap(a, b);
        next.push_back({a->serial, b->serial, a, b});
    }
    // The narrowphase skips pairs of two sleeping objects: those keep their state.
    for (const auto& p : impl_->pairs)
        if (!p.ca->active()->isActive() && !p.cb->active()->isActive()) next.push_back(p);
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());

    auto& prev = impl_->pairs;
    std::size_t i = 0, j = 0;
    while (i < prev.size() || j < next.size()) {
        if (j == next.size() || (i < prev.size() && prev[i] < next[j])) {
            impl_->events.push_back({prev[i].ca->collider, prev[i].cb->collider, false});
            ++i;
        } else if (i == prev.size() || next[j] < prev[i]) {
            impl_->events.push_back({next[j].ca->collider, next[j].cb->collider, true});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    prev.swap(next);
}

namespace {
void sendTrigger(GameObject& go, Collider& other, bool enter) {
    if (go.isDestroyed()) return;
    const auto& comps = go.components();
    for (std::size_t k = 0; k < comps.size(); ++k) {
        Component* c = comps[k].get();
        if (!c->receivesCallbacks() || !c->isActiveAndEnabled()) continue;
        if (enter) c->onTriggerEnter(other);
        else c->onTriggerExit(other);
        if (go.isDestroyed()) return;
    }
}
}  // namespace

void PhysicsWorld::deliverEvents() {
    // A shutting-down engine calls no game code beyond disable and destroy steps; the other side may be gone.
    if (engine().shuttingDown()) {
        impl_->events.clear();
        return;
    }
    if (impl_->delivering) return;
    impl_->delivering = true;
    // Callbacks may add events (colliders switched off or destroyed); they are delivered in this same loop.
    // An event already started reaches both sides, and a leave follows it if a side goes meanwhile.
    for (std::size_t i = 0; i < impl_->events.size(); ++i) {
        Impl::Event e = impl_->events[i];
        impl_->pendingFrom = i + 1;
        sendTrigger(e.a->gameObject(), *e.b, e.enter);
        sendTrigger(e.b->gameObject(), *e.a, e.enter);
    }
    impl_->events.clear();
    impl_->pendingFrom = 0;
    impl_->delivering = false;
}

// ---- queries -----------------------------------------------------------------------------------------------

bool PhysicsWorld::overlapsSphere(const Collider& c, const Vector3& center, float radius) const {
    using Kind = Collider::Geometry::Kind;
    if (c.geometry_.kind != Kind::TriangleMesh) {
        Vector3 p = c.closestPoint(center);
        return (p - center).sqrMagnitude() <= radius * radius;
    }
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    ContactCollector cb;
    cb.self = &probe;
    impl_->world->contactPairTest(&probe, c.body_->active(), cb);
    return cb.touching;
}

int PhysicsWorld::overlapSphere(const Vector3& center, float radius, Collider** results, int capacity, LayerMask mask,
                                QueryTriggerInteraction q) const {
    if (!results || capacity <= 0 || !(radius >= 0.0f)) return 0;
    bool triggers = hitsTriggers(q);
    int count = 0;
    btVector3 c = bt(center), r(radius, radius, radius);
    auto visit = [&](const btCollisionObject* o) {
        if (count >= capacity) return;
        Collider* col = colliderOf(o);
        if (!impl_->filter(col, mask, triggers)) return;
        if (overlapsSphere(*col, center, radius)) results[count++] = col;
    };
    AabbVisitor<decltype(visit)> cb(visit);
    impl_->broadphase.aabbTest(c - r, c + r, cb);
    return count;
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction q) const {
    if (!(maxDistance > 0.0f) || ray.direction.sqrMagnitude() < 0.5f) return false;
    float len = std::min(maxDistance, kLongestCast);
    bool triggers = hitsTriggers(q);
    btVector3 from = bt(ray.origin), to = bt(ray.origin + ray.direction * len);
    bool found = false;
    float best = len;
    RaycastHit tmp;
    auto visit = [&](const btCollisionObject* o) {
        Collider* col = colliderOf(o);
        if (!impl_->filter(col, mask, triggers)) return;
        if (col->raycast(ray, tmp, best) && (!found || tmp.distance < best)) {
            best = tmp.distance;
            hit = tmp;
            found = true;
        }
    };
    RayVisitor<decltype(visit)> cb(from, to, visit);
    impl_->broadphase.rayTest(from, to, cb);
    return found;
}

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, QueryTriggerInteraction q) const {
    Vector3 dir = direction.normalized();
    if (!(maxDistance > 0.0f) || dir.sqrMagnitude() < 0.5f) return false;
    if (!(radius > 0.0f)) return raycast(Ray(origin, dir), hit, maxDistance, mask, q);
    float len = std::min(maxDistance, kLongestCast);
    bool triggers = hitsTriggers(q);
    // A hit at the start would end Bullet's search, so what the sphere already overlaps is left out first.
    auto& excluded = impl_->excluded;
    excluded.clear();
    {
        btVector3 c = bt(origin), r(radius, radius, radius);
        auto visit = [&](const btCollisionObject* o) {
            Collider* col = colliderOf(o);
            if (impl_->filter(col, mask, triggers) && overlapsSphere(*col, origin, radius)) excluded.push_back(col);
        };
        AabbVisitor<decltype(visit)> cb(visit);
        impl_->broadphase.aabbTest(c - r, c + r, cb);
    }
    struct Sweep : ClosestConvexHit {
        const Impl* impl;
        LayerMask mask;
        bool triggers;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Collider* col = colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!impl->filter(col, mask, triggers)) return false;
            return std::find(impl->excluded.begin(), impl->excluded.end(), col) == impl->excluded.end();
        }
    } cb;
    cb.impl = impl_.get();
    cb.mask = mask;
    cb.triggers = triggers;
    btSphereShape shape(radius);
    btTransform from(btQuaternion::getIdentity(), bt(origin));
    btTransform to(btQuaternion::getIdentity(), bt(origin + dir * len));
    impl_->world->convexSweepTest(&shape, from, to, cb);
    if (!cb.hitObject) return false;
    hit.collider = colliderOf(cb.hitObject);
    hit.distance = cb.m_closestHitFraction * len;
    hit.point = fromBt(cb.point);
    hit.normal = fromBt(cb.normal).normalized();
    return true;
}

bool PhysicsWorld::meshRaycast(const Collider& c, const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!c.body_) return false;
    float len = std::min(maxDistance, kLongestCast);
    btVector3 from = bt(ray.origin), to = bt(ray.origin + ray.direction * len);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags = c.geometry_.kind == Collider::Geometry::Kind::ConvexMesh
                     ? btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest
                     : btTriangleRaycastCallback::kF_FilterBackfaces;
    btCollisionObject* o = c.body_->active();
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), o, o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    hit.distance = cb.m_closestHitFraction * len;
    hit.point = ray.origin + ray.direction * hit.distance;
    hit.normal = fromBt(cb.m_hitNormalWorld).normalized();
    hit.collider = const_cast<Collider*>(&c);
    return true;
}

Vector3 PhysicsWorld::meshClosestPoint(const Collider& c, const Vector3& p) const {
    if (!c.body_ || !c.body_->shape->isConvex()) return p;
    btGjkEpaSolver2::sResults res;
    const btCollisionObject* o = c.body_->active();
    btScalar d = btGjkEpaSolver2::SignedDistance(bt(p), 0, static_cast<const btConvexShape*>(o->getCollisionShape()),
                                                 o->getWorldTransform(), res);
    if (res.status != btGjkEpaSolver2::sResults::Separated || !(d > 0) || d == SIMD_INFINITY) return p;
    return fromBt(res.witnesses[0]);
}

void PhysicsWorld::colliderBounds(const Collider& c, Vector3& min, Vector3& max) const {
    btVector3 lo, hi;
    c.body_->shape->getAabb(poseOf(c.geometry_), lo, hi);
    min = fromBt(lo);
    max = fromBt(hi);
}

// ---- character controller ----------------------------------------------------------------------------------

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
    cc.geometry_ = cc.computeGeometry();
    rec->object->setWorldTransform(poseOf(cc.geometry_));
    if (rec->inWorld) impl_->world->updateSingleAabb(rec->object.get());
    float dt = Time::deltaTime();
    velocity = dt > 0.0f ? (pos - start) / dt : Vector3::zero();
    return flags;
}

}  // namespace platform
