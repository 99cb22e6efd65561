/*
 * Runs the shared lock step on every physics step and, when freeFlow is called by name, tweens the
 * enemy to a place and facing taken from the locked object.
 */
#include "ExtraScript/AlwaysForwardEnemy.h"

#include "ExtraScript/AutoLockOnClosestEnemy.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/render/DebugDraw.h"
#include "platform/tween/Tween.h"

void AlwaysForwardEnemy::onPhysicsStep() {
    AutoLockOnClosestEnemy::lockStep(transform(), PlayerLayers, AutoLockRadiu, TimeBetweenTargetChang,
                                     _currentChangeTim, currentEnem, overlaps_);
}

void AlwaysForwardEnemy::freeFlow() {
    platform::Transform* target = currentEnem.get();
    if (!target) return;
    // With timee 5 and a frame of 0.02 s the tweens last 0.1 s; the default timee of 0 gives a
    // duration of 0.
    float duration = timee * platform::Time::deltaTime();
    // The enemy ends up facing the way the locked object faces.
    platform::Tween::rotateTo(transform(), platform::Quaternion::lookRotation(target->forward()), duration);
    // A locked object at (4, 0, 6) with offset (0, 0, 2) gives the goal (4, 0, 4), whichever way
    // it faces.
    platform::Tween::moveTo(transform(), target->position() - playerPosition, duration);
}

void AlwaysForwardEnemy::onUpdate() {
    if (DebugShowRadiu)
        platform::DebugDraw::wireSphere(transform().position() + platform::Vector3::up(), AutoLockRadiu,
                                        platform::Color{0, 0, 1, 1});
}

bool AlwaysForwardEnemy::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<AlwaysForwardEnemy, 1> ops{{{{"freeFlow", &AlwaysForwardEnemy::freeFlow}}}};
    return ops.call(this, name);
}
