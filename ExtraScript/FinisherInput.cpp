/*
 * A button press passes this object and the carried enemy to the current spot, which spots set and
 * clear as the player enters and leaves. Without a spot or a live carried enemy, the press does
 * nothing.
 */
#include "ExtraScript/FinisherInput.h"

#include "ExtraScript/FightGrappple/GrappleController.h"
#include "ExtraScript/FinisherSpot.h"
#include "platform/core/GameObject.h"

using namespace platform;

void FinisherInput::onStart() { grapple = getComponent<GrappleController>(); }

void FinisherInput::onUpdate() {
    if (input.GetButtonDown()) TryFinisher();
}

void FinisherInput::SetFinisherSpot(FinisherSpot& spot) { currentSpot = spot; }

void FinisherInput::ClearFinisherSpot(FinisherSpot& spot) {
    // If the player enters spot B before leaving spot A, the late exit from A must not clear B.
    if (currentSpot == Ref<FinisherSpot>(spot)) currentSpot = nullptr;
}

void FinisherInput::TryFinisher() {
    if (!currentSpot || !grapple) return;
    Ref<Transform> enemy = grapple->CurrentGrabbedEnemy();
    if (!enemy) return;
    currentSpot->TryStartFinisher(gameObject(), enemy->gameObject());
}
