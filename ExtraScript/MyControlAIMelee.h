#pragma once
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/template/MeleeAIController.h"

class GrappleController;
class AICombatManager;

/// The enemies' melee AI: takes turns through the scene's AICombatManager, uses the combat distance the
/// manager drew for it, and holds its attacks while the player carries an enemy.
class MyControlAIMelee : public platform::MeleeAIController {
public:
    /// Busy Player: "If enabled, this AI won't attack while the player is grappling or busy."
    bool dontAttackBusyPlayer = true;

    /// Replaces the drawn combat distance; 0 or less returns to the template's own setting.
    void SetCombatDistance(float distance) { customCombatDistance = distance; }

    void onStart() override;
    float combatRange() const override;
    /// Reading it is what asks the manager for the token.
    bool canAttack() override;
    void OnDisableAttack() override;

protected:
    void onDestroy() override;

private:
    friend class AICombatManager;
    float customCombatDistance = 0.0f;
    platform::Ref<GrappleController> grappleController;
};
