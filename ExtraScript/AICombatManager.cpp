/*
 * Keeps the registered AIs in a list with an index by handle, and one attack token behind a time
 * gate. RequestAttack tests the gate first, then the holder. Only ReleaseAttack, called by the
 * holder, moves the gate forward.
 */
#include "ExtraScript/AICombatManager.h"

#include "ExtraScript/MyControlAIMelee.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

using platform::CombatAIController;
using platform::Ref;
using platform::Time;

void AICombatManager::onCreate() { Instance = this; }

void AICombatManager::Register(CombatAIController* ai) {
    Ref<CombatAIController> ref(ai);
    auto [slot, added] = enemyIndex.try_emplace(ref.handleValue());
    if (!added) return;
    // The map keeps the list iterator, which stays valid while other entries come and go, so
    // Unregister erases without a search.
    slot->second = enemies.insert(enemies.end(), ref);
    float r = platform::Random::range(minCombatRadius, maxCombatRadius);
    if (auto* melee = dynamic_cast<MyControlAIMelee*>(ai)) melee->customCombatDistance = r;
}

void AICombatManager::Unregister(CombatAIController* ai) {
    Ref<CombatAIController> ref(ai);
    if (auto it = enemyIndex.find(ref.handleValue()); it != enemyIndex.end()) {
        enemies.erase(it->second);
        enemyIndex.erase(it);
    }
    if (currentAttacker == ref) currentAttacker.reset();
}

bool AICombatManager::RequestAttack(CombatAIController* ai) {
    if (Time::time() < nextAttackTime) return false;
    // One lookup: a live attacker is the asker only when it is the same object.
    if (CombatAIController* attacker = currentAttacker.get()) return attacker == ai;
    // Reached when no live attacker holds the token, so a destroyed holder does not block the
    // others.
    currentAttacker = Ref<CombatAIController>(ai);
    return true;
}

void AICombatManager::ReleaseAttack(CombatAIController* ai) {
    if (!(currentAttacker == Ref<CombatAIController>(ai))) return;
    currentAttacker.reset();
    // With 1.5, a release at 10 s refuses requests until 11.5 s.
    nextAttackTime = Time::time() + delayBetweenAttackers;
}
