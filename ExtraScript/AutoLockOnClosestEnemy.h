#pragma once
#include <vector>

#include "ExtraScript/SetupWarnings.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/template/MovementController.h"

namespace platform {
class Collider;
}

/// On the player: each physics step locks the nearest collider on the enemy layers within a radius (changing
/// the lock only after a cooldown) and, while the player gives no move input, turns toward it and records the
/// distance.
class AutoLockOnClosestEnemy : public platform::Component {
public:
    platform::Ref<platform::MovementController> tpController;
    /// Set and cleared by the two scene-bound operations; nothing reads it.
    static inline bool hasWeapon = false;
    platform::LayerMask EnemyLayers;
    /// Editor range 1 to 50.
    float AutoLockRadius = 5.0f;
    /// The cooldown in seconds before the lock may change, and the largest turn of one facing step in radians.
    float TimeBetweenTargetChange = 12.0f;
    bool DebugShowRadius = false;
    float distOfEnemy = 0.0f;
    /// The locked enemy (hidden in the editor).
    platform::Ref<platform::Transform> currentEnemy;

    void turnOnHasWeapon() { hasWeapon = true; }
    void turnOffHasWeapon() { hasWeapon = false; }

    /// The lock step shared with AlwaysForwardEnemy: query the layers in a sphere 1 unit above `self`, lock the
    /// collider nearest to self's position once `changeTime` reaches `cooldown`, clear the lock when the sphere
    /// is empty, then count the physics step into `changeTime`. `buffer` is reused between steps.
    static void lockStep(const platform::Transform& self, platform::LayerMask layers, float radius, float cooldown,
                         float& changeTime, platform::Ref<platform::Transform>& locked,
                         std::vector<platform::Collider*>& buffer);

    void onStart() override;
    void onPhysicsStep() override;
    void onUpdate() override;
    bool callOperation(std::string_view name) override;

protected:
    float _currentChangeTime = 0.0f;

private:
    void faceStep();

    std::vector<platform::Collider*> overlaps_;
    SetupWarnings warnings_;
};
