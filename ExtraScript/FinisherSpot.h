#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ExtraScript/SetupWarnings.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

/// A wall finisher spot: tracks enemies and the player in its trigger volume and runs the paired finisher.
class FinisherSpot : public platform::Component {
public:
    enum class FinisherEndType : std::int32_t { AutoExit = 0, Manual = 1 };

    // Snap Points
    platform::Ref<platform::Transform> playerSnapPoint;
    platform::Ref<platform::Transform> enemySnapPoint;
    // Animator State Names
    std::string playerAnimState = "WallFinisher_Attacker";
    std::string enemyAnimState = "WallFinisher_Victim";
    // Ending
    FinisherEndType endType = FinisherEndType::AutoExit;
    // Settings
    float maxUseDistance = 2.0f;
    float finisherDuration = 2.5f;
    // Highlight
    std::vector<platform::Ref<platform::Component>> outlineComponents;

    /// Checks and starts a finisher; true when it started (the spot is busy on return).
    bool TryStartFinisher(platform::GameObject& player, platform::GameObject& grabbedEnemy);
    bool TryStartFinisher(const platform::Ref<platform::GameObject>& player,
                          const platform::Ref<platform::GameObject>& grabbedEnemy);
    /// The enemy test of a start.
    bool CanUseSpot(const platform::Ref<platform::GameObject>& enemy);
    /// Ends the finisher (the automatic end, or the scene with the manual end type).
    void ExitCurrentFinisher();

    bool isBusyNow() const { return isBusy; }
    bool isPlayerInside() const { return playerInside; }
    std::size_t enemiesInsideCount() const { return enemiesInside.size(); }

    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    bool callOperation(std::string_view name) override;

private:
    void SetOutline(bool state);
    void UpdateOutline();
    platform::Routine FinisherRoutine(platform::Ref<platform::GameObject> player, platform::Ref<platform::GameObject> enemy,
                                      platform::Ref<platform::Animator> playerAnim,
                                      platform::Ref<platform::Animator> enemyAnim);

    float lastDetectionTime = 0.0f;
    std::vector<platform::Ref<platform::GameObject>> enemiesInside;
    bool playerInside = false;
    bool isBusy = false;
    platform::Ref<platform::GameObject> currentPlayer;
    platform::Ref<platform::GameObject> currentEnemy;
    // A receiver's exit hook may call ExitCurrentFinisher again while the exit messages go out.
    bool exiting_ = false;
    SetupWarnings warnings_;
};
