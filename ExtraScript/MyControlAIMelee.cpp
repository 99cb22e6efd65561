/*
 * Ties the template's melee AI to the combat manager: it registers at start, asks for permission
 * in canAttack, gives it back when the attack is disabled and unregisters on destruction. Each of
 * these steps looks the manager up again and does without it when there is none.
 */
#include "ExtraScript/MyControlAIMelee.h"

#include "ExtraScript/AICombatManager.h"
#include "ExtraScript/FightGrappple/GrappleController.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

void MyControlAIMelee::onStart() {
    MeleeAIController::onStart();
    grappleController = gameObject().engine().findObjectOfType<GrappleController>();
    if (AICombatManager* manager = AICombatManager::Instance.get()) manager->Register(this);
}

float MyControlAIMelee::combatRange() const {
    return customCombatDistance > 0.0f ? customCombatDistance : MeleeAIController::combatRange();
}

bool MyControlAIMelee::canAttack() {
    if (!(attackTimer < platform::Time::time())) return false;
    if (ragdolled) return false;
    if (attackCount <= 0) return false;
    if (dontAttackBusyPlayer) {
        if (GrappleController* grapple = grappleController.get(); grapple && grapple->IsGrappling()) return false;
    }
    // The manager is asked last because the request may hand out the token, which an AI that is
    // waiting, ragdolled or out of attacks could not use. With no manager, the tests above decide
    // alone.
    AICombatManager* manager = AICombatManager::Instance.get();
    if (!manager) return true;
    return manager->RequestAttack(this);
}

void MyControlAIMelee::OnDisableAttack() {
    MeleeAIController::OnDisableAttack();
    if (AICombatManager* manager = AICombatManager::Instance.get()) manager->ReleaseAttack(this);
}

void MyControlAIMelee::onDestroy() {
    if (AICombatManager* manager = AICombatManager::Instance.get()) manager->Unregister(this);
    MeleeAIController::onDestroy();
}
