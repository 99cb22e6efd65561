#include "ExtraScript/PairedActionTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

void PairedActionTrigger::onUpdate() {
    // The button is asked only when the trigger is armed, a player is inside and the action is not automatic.
    if (canExecute && HasPlayer() && (autoAction || actionInput.GetButtonDown())) Execute();
}

void PairedActionTrigger::Execute() {
    GameObject& player = *currentPlayer;
    Animator* playerAnimator = player.getComponent<Animator>();
    // Without its setup the action does not start and the trigger stays armed.
    bool ready = warnings_.require(snapPoint.alive(), "PairedActionTrigger", "snapPoint", "the action does not start");
    ready = warnings_.require(enemyAnimator.alive(), "PairedActionTrigger", "enemyAnimator", "the action does not start") &&
            ready;
    ready = warnings_.require(playerAnimator != nullptr, "PairedActionTrigger", "the Animator on the player object",
                              "the action does not start") &&
            ready;
    if (!ready) return;

    canExecute = false;
    player.transform().setPositionAndRotation(snapPoint->position(), snapPoint->rotation());
    Physics::syncTransforms();
    enemyAnimator->crossFade(enemyAnimation, crossFade, enemyLayer);
    playerAnimator->crossFade(playerAnimation, crossFade, playerLayer);
    OnExecute.invoke(player);
}

void PairedActionTrigger::onTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (!go.compareTag("Player")) return;
    currentPlayer = &go;
    OnPlayerEnter.invoke(go);
}

void PairedActionTrigger::onTriggerExit(Collider& other) {
    if (Ref<GameObject>(&other.gameObject()) != currentPlayer) return;
    // A player destroyed inside the volume matches an absent one; there is no object left to hand to the hook.
    if (GameObject* player = currentPlayer.get()) OnPlayerExit.invoke(*player);
    currentPlayer.reset();
}

void PairedActionTrigger::ResetTrigger() {
    currentPlayer.reset();
    canExecute = true;
}

bool PairedActionTrigger::callOperation(std::string_view name) {
    static constexpr OperationTable<PairedActionTrigger, 1> ops{{{{"ResetTrigger", &PairedActionTrigger::ResetTrigger}}}};
    return ops.call(this, name);
}
