#pragma once
#include <cstdint>
#include <list>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/template/CombatAIController.h"

/// Scene singleton that hands one attack token to the melee AIs: only the holder may attack, and after it
/// gives the token back nobody gets it for delayBetweenAttackers seconds of game clock. It also draws each
/// registered AI's combat distance.
class AICombatManager : public platform::Component {
public:
    /// The manager all AIs use: the most recently created one; never cleared.
    static inline platform::Ref<AICombatManager> Instance;

    /// Combat Rhythm.
    float delayBetweenAttackers = 1.5f;
    /// Combat Distance Randomization.
    float minCombatRadius = 2.8f;
    float maxCombatRadius = 5.0f;

    /// Adds an AI (once) and draws its combat distance.
    void Register(platform::CombatAIController* ai);
    /// Removes an AI and frees the token at once, without a delay, if it holds it.
    void Unregister(platform::CombatAIController* ai);
    /// Asks for the token; true means the AI may attack now.
    bool RequestAttack(platform::CombatAIController* ai);
    /// Gives the token back and starts the pause before the next attacker.
    void ReleaseAttack(platform::CombatAIController* ai);

    /// The AIs registered so far, in registration order.
    const std::list<platform::Ref<platform::CombatAIController>>& registeredEnemies() const { return enemies; }
    /// The token holder (absent when free).
    platform::Ref<platform::CombatAIController> attacker() const { return currentAttacker; }

    void onCreate() override;

private:
    platform::Ref<platform::CombatAIController> currentAttacker;
    std::list<platform::Ref<platform::CombatAIController>> enemies;
    // Where each handle sits in `enemies`, so finding and removing one stays cheap in large encounters.
    std::unordered_map<std::uint64_t, std::list<platform::Ref<platform::CombatAIController>>::iterator> enemyIndex;
    float nextAttackTime = 0.0f;
};
