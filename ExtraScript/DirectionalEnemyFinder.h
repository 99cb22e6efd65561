#pragma once
#include <string>
#include <vector>

#include "ExtraScript/SetupWarnings.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/template/MovementController.h"

class GrappleController;

/// The player's melee target picker: nearest enemy collider in a forward cone, published in `currentTarget`.
class DirectionalEnemyFinder : public platform::Component {
public:
    // Detection Settings
    float detectionRadius = 8.0f;
    float detectionAngle = 60.0f;
    platform::LayerMask enemyLayer;
    float lungeDistance = 1.5f;
    float stop = 0.0f;
    platform::Ref<platform::MovementController> tpController;
    platform::EventHook<> OnEnemyFind;
    platform::EventHook<> OnNoEnemyFind;
    // Animator
    platform::Ref<platform::Animator> animator;
    std::string enemyDistanceParam = "EnemyDistance";
    float noEnemyDistance = 999.0f;
    // Target (Read-Only)
    platform::Ref<platform::Transform> currentTarget;
    // Weapon Handlers
    std::vector<platform::Ref<platform::Transform>> weaponHandlers;

    /// Lunge toward the current target (bound to clip events and hooks).
    void MoveCloserToTarget();

    void onStart() override;
    void onUpdate() override;
    bool callOperation(std::string_view name) override;

private:
    platform::Transform* FindClosestEnemyInDirection();
    bool AreAllWeaponHandlersEmpty() const;
    void RotateTowards(const platform::Vector3& targetPosition);
    void drawEditorAid() const;

    platform::Ref<GrappleController> grapple;
    // Reused query buffer: grows when a query fills it, so the steady state allocates nothing.
    std::vector<platform::Collider*> hits_ = std::vector<platform::Collider*>(32);
    SetupWarnings warnings_;
};
