#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace platform {
class Collider;
}

/// On an enemy: locks the nearest collider on the player layers each physics step; the scene-bound freeFlow
/// snaps the enemy to a fixed offset from it and turns it.
class AlwaysForwardEnemy : public platform::Component {
public:
    platform::LayerMask PlayerLayers;
    /// Editor range 1 to 50.
    float AutoLockRadiu = 5.0f;
    /// Cooldown in seconds before the lock may change.
    float TimeBetweenTargetChang = 1.0f;
    bool DebugShowRadiu = false;
    /// The snap tweens last timee x frame time seconds.
    float timee = 0.0f;
    /// World-space offset: the snap goes to the locked object's position minus this.
    platform::Vector3 playerPosition{};
    /// The locked object (hidden in the editor).
    platform::Ref<platform::Transform> currentEnem;

    void freeFlow();

    void onPhysicsStep() override;
    void onUpdate() override;
    bool callOperation(std::string_view name) override;

protected:
    float _currentChangeTim = 0.0f;

private:
    std::vector<platform::Collider*> overlaps_;
};
