/*
 * Finds the nearest collider around an object, keeps it as the lock and turns the player toward
 * it. lockStep holds its state in the caller's timer, lock and buffer, which lets another
 * component run the same step on its own data. In onPhysicsStep the lock comes first, so faceStep
 * turns toward the target chosen in that same step.
 */
#include "ExtraScript/AutoLockOnClosestEnemy.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/DebugDraw.h"

using platform::Vector3;

namespace {
// Turns `current` toward `target` by at most maxRadians; only the direction of the result is used.
Vector3 rotateTowards(const Vector3& current, const Vector3& target, float maxRadians) {
    float cm = current.magnitude();
    float tm = target.magnitude();
    // Without a length there is no direction to turn from or to; faceStep tests the returned
    // vector's length before using it.
    if (cm < 1e-6f || tm < 1e-6f) return target;
    Vector3 a = current / cm;
    Vector3 b = target / tm;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    float angle = std::acos(platform::Mathf::clamp(Vector3::dot(a, b), -1.0f, 1.0f));
    // The angle is at most pi, so a limit of 12 radians reaches the target direction in one call.
    if (angle <= maxRadians) return b;
    Vector3 axis = Vector3::cross(a, b);
    // Opposite directions have a zero cross product and so no axis; world up serves unless the
    // vector itself is nearly vertical.
    if (axis.sqrMagnitude() < 1e-12f) axis = std::fabs(a.y) < 0.99f ? Vector3::up() : Vector3::right();
    return platform::Quaternion::angleAxis(maxRadians * platform::Mathf::Rad2Deg, axis) * a;
}

constexpr platform::Color kMagenta{1, 0, 1, 1};
}  // namespace

void AutoLockOnClosestEnemy::lockStep(const platform::Transform& self, platform::LayerMask layers, float radius,
                                      float cooldown, float& changeTime, platform::Ref<platform::Transform>& locked,
                                      std::vector<platform::Collider*>& buffer) {
    // The loop below needs a capacity above zero: doubling an empty buffer leaves it empty, and
    // the loop would not end.
    if (buffer.empty()) buffer.resize(32);
    const Vector3 own = self.position();
    const Vector3 centre = own + Vector3::up();
    int count = 0;
    for (;;) {
        int capacity = static_cast<int>(buffer.size());
        count = platform::Physics::overlapSphere(centre, radius, buffer.data(), capacity, layers);
        if (count < capacity) break;
        buffer.resize(buffer.size() * 2);  // a full buffer may have cut the list short
    }
    if (count > 0) {
        platform::Collider* best = buffer[0];
        // Squared distances order the colliders just as real ones do, without a square root.
        float bestDistance = (best->transform().position() - own).sqrMagnitude();
        for (int i = 1; i < count; ++i) {
            platform::Physics::prefetchResults(buffer.data(), count, i);
            float d = (buffer[static_cast<std::size_t>(i)]->transform().position() - own).sqrMagnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = buffer[static_cast<std::size_t>(i)];
            }
        }
        platform::Ref<platform::Transform> nearest(best->transform());
        // The timer starts at 0, so the first lock waits for the cooldown too. Until it has
        // passed, the old lock stays even if another collider is nearer.
        if (locked != nearest && changeTime >= cooldown) {
            changeTime = 0.0f;
            locked = nearest;
        }
    } else {
        // The timer is left alone here, so a new target can be locked at once if the cooldown has
        // already passed.
        locked.reset();
    }
    changeTime += platform::Time::deltaTime();
}

void AutoLockOnClosestEnemy::onStart() { tpController = getComponent<platform::MovementController>(); }

void AutoLockOnClosestEnemy::onPhysicsStep() {
    lockStep(transform(), EnemyLayers, AutoLockRadius, TimeBetweenTargetChange, _currentChangeTime, currentEnemy,
             overlaps_);
    faceStep();
}

void AutoLockOnClosestEnemy::faceStep() {
    platform::Transform* enemy = currentEnemy.get();
    if (!enemy) return;
    if (!warnings_.require(tpController.alive(), "AutoLockOnClosestEnemy", "tpController", "the player does not turn"))
        return;
    // The negated test also returns when the magnitude is NaN.
    if (!(tpController->input().magnitude() < 0.1f)) return;
    Vector3 own = transform().position();
    Vector3 enemyPosition = enemy->position();
    // The height difference is dropped so that the player turns without tilting.
    Vector3 flat(enemyPosition.x - own.x, 0.0f, enemyPosition.z - own.z);
    Vector3 facing = rotateTowards(transform().forward(), flat, TimeBetweenTargetChange);
    // An enemy straight above or below gives no direction; keep the current one rather than snap to identity.
    if (facing.sqrMagnitude() > 1e-12f) transform().setRotation(platform::Quaternion::lookRotation(facing));
    distOfEnemy = Vector3::distance(enemyPosition, own);
    platform::Log::info(platform::TextFormat::number(distOfEnemy));
}

void AutoLockOnClosestEnemy::onUpdate() {
    if (DebugShowRadius) platform::DebugDraw::wireSphere(transform().position() + Vector3::up(), AutoLockRadius, kMagenta);
}

bool AutoLockOnClosestEnemy::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<AutoLockOnClosestEnemy, 2> ops{
        {{{"turnOnHasWeapon", &AutoLockOnClosestEnemy::turnOnHasWeapon},
          {"turnOffHasWeapon", &AutoLockOnClosestEnemy::turnOffHasWeapon}}}};
    return ops.call(this, name);
}
