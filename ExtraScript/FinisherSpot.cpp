/*
 * Trigger events track which enemies and whether the player are inside, and this state drives the
 * outline. `TryStartFinisher` checks the request and starts a routine that freezes both
 * characters, snaps them into place and plays their animations. `isBusy` then blocks further
 * finishers until `ExitCurrentFinisher` releases the pair. The routine makes that call itself for
 * `AutoExit`; with `Manual` the spot stays busy until someone else does.
 */
#include "ExtraScript/FinisherSpot.h"

#include <algorithm>

#include "ExtraScript/FinisherInput.h"
#include "ExtraScript/FinisherModeReceiver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

using namespace platform;

void FinisherSpot::onStart() { SetOutline(false); }

void FinisherSpot::SetOutline(bool state) {
    for (auto& c : outlineComponents)
        if (c) c->setEnabled(state);
}

void FinisherSpot::UpdateOutline() { SetOutline(!enemiesInside.empty() && playerInside && !isBusy); }

void FinisherSpot::onTriggerEnter(Collider& other) {
    lastDetectionTime = Time::time();
    GameObject& go = other.gameObject();
    if (go.compareTag("Enemy")) {
        if (auto* anim = go.getComponentInParent<Animator>()) {
            // Enemies are listed by the object that holds their animator, so several tagged
            // colliders of one enemy make a single entry.
            Ref<GameObject> owner(anim->gameObject());
            bool listed = std::any_of(enemiesInside.begin(), enemiesInside.end(),
                                      [&](const Ref<GameObject>& e) { return e.sameHandle(owner); });
            if (!listed) enemiesInside.push_back(owner);
        }
    }
    if (go.compareTag("Player")) {
        playerInside = true;
        if (auto* input = go.getComponent<FinisherInput>()) input->SetFinisherSpot(*this);
    }
    UpdateOutline();
}

void FinisherSpot::onTriggerExit(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.compareTag("Enemy")) {
        if (auto* anim = go.getComponentInParent<Animator>()) {
            Ref<GameObject> owner(anim->gameObject());
            auto it = std::find_if(enemiesInside.begin(), enemiesInside.end(),
                                   [&](const Ref<GameObject>& e) { return e.sameHandle(owner); });
            if (it != enemiesInside.end()) enemiesInside.erase(it);
        }
    }
    if (go.compareTag("Player")) {
        playerInside = false;
        if (auto* input = go.getComponent<FinisherInput>()) input->ClearFinisherSpot(*this);
    }
    // Covers both tags at once: the outline goes out when the player or the last listed enemy
    // leaves.
    UpdateOutline();
}

bool FinisherSpot::CanUseSpot(const Ref<GameObject>& enemy) {
    if (!enemy || isBusy) return false;
    // Shortly after a trigger entry the list is not consulted. With an entry at 10.0 s, a request
    // at 10.1 s passes here, while one at 10.5 s must find its enemy in the list.
    if (Time::time() - lastDetectionTime <= 0.2f) return true;
    auto* anim = enemy->getComponentInChildren<Animator>();
    if (!anim) return false;
    // The list holds animator owners, so the enemy is resolved to its own before comparing.
    Ref<GameObject> owner(anim->gameObject());
    return std::any_of(enemiesInside.begin(), enemiesInside.end(), [&](const Ref<GameObject>& e) { return e == owner; });
}

bool FinisherSpot::TryStartFinisher(GameObject& player, GameObject& grabbedEnemy) {
    return TryStartFinisher(Ref<GameObject>(player), Ref<GameObject>(grabbedEnemy));
}

// Each check comes before any state is stored, so a refusal leaves the spot as it was.
bool FinisherSpot::TryStartFinisher(const Ref<GameObject>& player, const Ref<GameObject>& grabbedEnemy) {
    if (isBusy) return false;
    if (!grabbedEnemy || !player) return false;
    if (Vector3::distance(player->transform().position(), transform().position()) > maxUseDistance) return false;
    if (!CanUseSpot(grabbedEnemy)) return false;
    Ref<Animator> playerAnim = player->getComponentInChildren<Animator>();
    Ref<Animator> enemyAnim = grabbedEnemy->getComponentInChildren<Animator>();
    if (!playerAnim || !enemyAnim) {
        Log::warning("Finisher failed: Animator missing.");
        return false;
    }
    // Kept as members because `ExitCurrentFinisher` can be called from outside the routine and
    // needs to know whom to release.
    currentPlayer = player;
    currentEnemy = grabbedEnemy;
    startRoutine(FinisherRoutine(player, grabbedEnemy, playerAnim, enemyAnim));
    return true;
}

// The handles are taken by value so that they live in the coroutine across its waits, and they are
// tested again before use because a character can be destroyed meanwhile.
Routine FinisherSpot::FinisherRoutine(Ref<GameObject> player, Ref<GameObject> enemy, Ref<Animator> playerAnim,
                                      Ref<Animator> enemyAnim) {
    isBusy = true;
    UpdateOutline();
    Engine& engine = gameObject().engine();
    // Both characters are frozen before the snap, so the scripts and physics that freezing
    // switches off cannot pull them from their new places.
    if (player) engine.sendMessage(*player, "EnterFinisherMode");
    if (enemy) engine.sendMessage(*enemy, "EnterFinisherMode");
    // Must follow the enter message, which resets the enemy's frozen flag. The later exit message
    // then frees the player but leaves this enemy frozen.
    if (endType == FinisherEndType::Manual && enemy)
        if (auto* receiver = enemy->getComponent<FinisherModeReceiver>()) receiver->FreezePermanently();
    // The snap points are required scene data; a missing one leaves that character where it stands.
    if (player && warnings_.require(playerSnapPoint.alive(), "FinisherSpot", "playerSnapPoint", "the player is not snapped")) {
        player->transform().setPosition(playerSnapPoint->position());
        player->transform().setRotation(playerSnapPoint->rotation());
    }
    if (enemy && warnings_.require(enemySnapPoint.alive(), "FinisherSpot", "enemySnapPoint", "the enemy is not snapped")) {
        enemy->transform().setPosition(enemySnapPoint->position());
        enemy->transform().setRotation(enemySnapPoint->rotation());
    }
    // Passes the new positions to physics at once, before the wait lets other code run.
    Physics::syncTransforms();
    co_await endOfFrame();
    if (playerAnim) playerAnim->play(playerAnimState, 0, 0.0f);
    if (enemyAnim) enemyAnim->play(enemyAnimState, 0, 0.0f);
    co_await waitSeconds(finisherDuration);
    if (endType == FinisherEndType::AutoExit) ExitCurrentFinisher();
}

void FinisherSpot::ExitCurrentFinisher() {
    // An exit message can reach a listener that calls this method again; the flag makes that inner
    // call do nothing.
    if (exiting_) return;
    exiting_ = true;
    Engine& engine = gameObject().engine();
    if (currentPlayer) engine.sendMessage(*currentPlayer, "ExitFinisherMode");
    if (currentEnemy) engine.sendMessage(*currentEnemy, "ExitFinisherMode");
    // Cleared before the outline update, which keeps the outline off while the spot is busy.
    isBusy = false;
    UpdateOutline();
    currentPlayer = nullptr;
    currentEnemy = nullptr;
    exiting_ = false;
}

bool FinisherSpot::callOperation(std::string_view name) {
    static constexpr OperationTable<FinisherSpot, 1> ops{{{{"ExitCurrentFinisher", &FinisherSpot::ExitCurrentFinisher}}}};
    return ops.call(this, name);
}
