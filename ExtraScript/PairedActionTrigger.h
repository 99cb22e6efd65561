#pragma once
#include <string>
#include <string_view>

#include "ExtraScript/SetupWarnings.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/template/ControlBinding.h"

/// Starts a paired action (by default a submission hold) with the player standing in this trigger volume: snaps
/// the player onto the snap point and cross-fades both animators. One action per arming; "ResetTrigger" re-arms.
class PairedActionTrigger : public platform::Component {
public:
    platform::ControlBinding actionInput{"E", "A", "A"};
    /// Start as soon as a player is inside, without the button.
    bool autoAction = false;
    /// Armed; cleared by the action.
    bool canExecute = true;
    platform::Ref<platform::Animator> enemyAnimator;
    std::string enemyAnimation = "Submission";
    std::string playerAnimation = "Grabbed";
    /// Seconds of both transitions.
    float crossFade = 0.15f;
    int enemyLayer = 0;
    int playerLayer = 0;
    platform::Ref<platform::Transform> snapPoint;
    /// Raised at the end of the action with the player object.
    platform::EventHook<platform::GameObject&> OnExecute;
    /// Raised when a collider tagged "Player" enters, with its object.
    platform::EventHook<platform::GameObject&> OnPlayerEnter;
    /// Raised when the current player's object leaves, with that object.
    platform::EventHook<platform::GameObject&> OnPlayerExit;

    /// A player is inside (engine null test).
    bool HasPlayer() const { return currentPlayer.alive(); }
    /// Forgets the player and re-arms; no hook is raised.
    void ResetTrigger();

    void onUpdate() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
    bool callOperation(std::string_view name) override;

private:
    void Execute();

    platform::Ref<platform::GameObject> currentPlayer;
    SetupWarnings warnings_;
};
