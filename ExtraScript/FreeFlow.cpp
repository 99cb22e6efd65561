/*
 * Tweens the object this component sits on toward the enemy held by its AutoLockOnClosestEnemy
 * neighbour, but only while movement input is near zero and that enemy is far enough away.
 */
#include "ExtraScript/FreeFlow.h"

#include "ExtraScript/AutoLockOnClosestEnemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

void FreeFlow::onStart() {
    tpController = getComponent<platform::MovementController>();
    autoLockOnClosestEnemy = getComponent<AutoLockOnClosestEnemy>();
}

void FreeFlow::freeFlow() {
    AutoLockOnClosestEnemy* lock = autoLockOnClosestEnemy.get();
    if (!warnings_.require(lock != nullptr, "FreeFlow", "autoLockOnClosestEnemy", "freeFlow does nothing")) return;
    platform::Transform* enemy = lock->currentEnemy.get();
    if (!enemy) return;
    if (!warnings_.require(tpController.alive(), "FreeFlow", "tpController", "freeFlow does nothing")) return;
    // The duration is a share of one frame: 0.02 at a 0.016 s frame gives 0.00032 s, so the move
    // ends almost as soon as it starts.
    if (tpController->input().magnitude() < 0.01f && lock->distOfEnemy > 1.5f)
        platform::Tween::moveTo(transform(), enemy->position(), timeTake * platform::Time::deltaTime());
}

bool FreeFlow::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<FreeFlow, 1> ops{{{{"freeFlow", &FreeFlow::freeFlow}}}};
    return ops.call(this, name);
}
