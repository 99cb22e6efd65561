/*
 * Ties a collider to its physics world and answers closest-point, ray and bounds queries about it
 * alone. Enabling registers it, disabling or destroying it takes it out, and the queries return a
 * neutral answer while it has no world. Closest-point and ray queries read the stored geometry,
 * not the live transform, so they see the last synced pose. Spheres, boxes and capsules are solved
 * here, the latter two in the shape's own frame, while convex meshes and all mesh rays go to the
 * world.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

namespace {

using Kind = Collider::Geometry::Kind;

Vector3 axisVector(int axis) {
    Vector3 v;
    v[axis] = 1.0f;
    return v;
}

// Entry distance of a ray (unit direction) into a sphere, for an origin outside it.
bool raySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
    Vector3 oc = o - c;
    // With a unit direction the quadratic's leading factor is 1 and b is half its linear term, so
    // no division is needed.
    float b = Vector3::dot(oc, d);
    float cc = oc.sqrMagnitude() - r * r;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry: from (0,0,-5) along +z at a unit sphere on the origin, b = -5
    // and disc = 1 give t = 4. A sphere behind the ray gives a negative t.
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

// Shape-local ray tests; the origin is known to be outside the shape.
bool rayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& h, float& t, Vector3& n) {
    // The ray is inside the box where its spans between all three pairs of faces overlap; tmin and
    // tmax hold that overlap so far.
    float tmin = -Mathf::Infinity, tmax = Mathf::Infinity;
    int hitAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so only the origin's place
        // between them counts, and the division below is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The pair entered last is where the ray meets the box, so its axis gives the normal.
        if (t1 > tmin) {
            tmin = t1;
            hitAxis = i;
        }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    // An origin inside the box has a negative entry distance and counts as a miss.
    if (hitAxis < 0 || tmin < 0.0f) return false;
    t = tmin;
    n = Vector3::zero();
    n[hitAxis] = d[hitAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Takes the nearest hit among the cylinder's side and two whole cap spheres. The spheres' inner
// halves lie inside the capsule, so from an outside origin they never hide the true entry.
bool rayCapsuleLocal(const Vector3& o, const Vector3& d, int axis, float halfSeg, float r, float& t, Vector3& n) {
    float best = Mathf::Infinity;
    Vector3 bestN;
    // Side: the infinite cylinder about the axis, kept where the hit lies between the caps.
    Vector3 op = o, dp = d;
    op[axis] = 0.0f;
    dp[axis] = 0.0f;
    float a = dp.sqrMagnitude();
    // A ray along the axis cannot cross the side, and a near zero would break the division; the
    // caps alone decide then.
    if (a > 1e-12f) {
        float b = Vector3::dot(op, dp);
        float c = op.sqrMagnitude() - r * r;
        float disc = b * b - a * c;
        if (disc >= 0.0f) {
            float tc = (-b - std::sqrt(disc)) / a;
            float along = o[axis] + d[axis] * tc;
            if (tc >= 0.0f && along >= -halfSeg && along <= halfSeg) {
                best = tc;
                // The offset from the axis is r long at the hit, so dividing by r gives a unit
                // normal.
                bestN = (op + dp * tc) / r;
            }
        }
    }
    for (float sign : {-1.0f, 1.0f}) {
        Vector3 cap = axisVector(axis) * (sign * halfSeg);
        float ts;
        if (raySphere(o, d, cap, r, ts) && ts < best) {
            best = ts;
            bestN = (o + d * ts - cap) / r;
        }
    }
    if (best == Mathf::Infinity) return false;
    t = best;
    n = bestN.normalized();
    return true;
}

Vector3 closestOnSegment(const Vector3& p, int axis, float halfSeg) {
    Vector3 s;
    s[axis] = Mathf::clamp(p[axis], -halfSeg, halfSeg);
    return s;
}

}  // namespace

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() { gameObject().engine().service<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (world_) world_->refreshCollider(*this);
}

void Collider::refresh() {
    if (world_) world_->refreshCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponent<Rigidbody>(); }

Vector3 Collider::closestPoint(const Vector3& p) const {
    if (!world_) return p;
    const Geometry& g = geometry_;
    Quaternion inv = Quaternion::inverse(g.rotation);
    switch (g.kind) {
        case Kind::Sphere: {
            Vector3 v = p - g.center;
            float m = v.magnitude();
            // Also catches a point at the centre, so m is above zero in the division below.
            if (m <= g.radius) return p;
            return g.center + v * (g.radius / m);
        }
        case Kind::Box: {
            Vector3 q = inv * (p - g.center);
            Vector3 c{Mathf::clamp(q.x, -g.halfExtents.x, g.halfExtents.x),
                      Mathf::clamp(q.y, -g.halfExtents.y, g.halfExtents.y),
                      Mathf::clamp(q.z, -g.halfExtents.z, g.halfExtents.z)};
            // Clamping leaves a point inside unchanged, so exact comparison works, and returning p
            // avoids rounding from the two rotations.
            if (c.x == q.x && c.y == q.y && c.z == q.z) return p;
            return g.center + g.rotation * c;
        }
        case Kind::Capsule: {
            Vector3 q = inv * (p - g.center);
            Vector3 s = closestOnSegment(q, g.axis, g.halfSegment);
            Vector3 v = q - s;
            float m = v.magnitude();
            if (m <= g.radius) return p;
            return g.center + g.rotation * (s + v * (g.radius / m));
        }
        case Kind::ConvexMesh:
            return world_->meshClosestPoint(*this, p);
        case Kind::TriangleMesh:
            return p;
    }
    return p;
}

bool Collider::raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (!world_ || !(maxDistance > 0.0f)) return false;
    const Geometry& g = geometry_;
    if (g.kind == Kind::ConvexMesh || g.kind == Kind::TriangleMesh)
        return world_->meshRaycast(*this, ray, hit, maxDistance);
    Quaternion inv = Quaternion::inverse(g.rotation);
    // Rotating keeps lengths, so t found in the local frame also holds along the world ray.
    Vector3 o = inv * (ray.origin - g.center);
    Vector3 d = inv * ray.direction;
    float t = 0;
    Vector3 n;
    bool found = false;
    switch (g.kind) {
        case Kind::Sphere:
            if (o.sqrMagnitude() <= g.radius * g.radius) return false;
            found = raySphere(o, d, Vector3::zero(), g.radius, t);
            if (found) n = (o + d * t).normalized();
            break;
        case Kind::Box:
            found = rayBoxLocal(o, d, g.halfExtents, t, n);
            break;
        case Kind::Capsule:
            // The cap tests need an origin outside the whole capsule: from the centre along the
            // axis, with half segment 2 and radius 1, they would report a hit at distance 1,
            // inside the shape.
            if ((o - closestOnSegment(o, g.axis, g.halfSegment)).sqrMagnitude() <= g.radius * g.radius) return false;
            found = rayCapsuleLocal(o, d, g.axis, g.halfSegment, g.radius, t, n);
            break;
        default:
            break;
    }
    if (!found || t > maxDistance) return false;
    hit.distance = t;
    hit.point = ray.origin + ray.direction * t;
    hit.normal = (g.rotation * n).normalized();
    hit.collider = const_cast<Collider*>(this);
    return true;
}

Vector3 Collider::boundsCenter() const {
    if (!world_) return Vector3::zero();
    Vector3 lo, hi;
    world_->colliderBounds(*this, lo, hi);
    return (lo + hi) * 0.5f;
}

Vector3 Collider::boundsExtents() const {
    if (!world_) return Vector3::zero();
    Vector3 lo, hi;
    world_->colliderBounds(*this, lo, hi);
    // Corners at 1 and 5 on an axis give a half size of 2, around a centre of 3.
    return (hi - lo) * 0.5f;
}

}  // namespace platform
