/*
 * Builds a small combat scene for tests to step through. makePlayer() creates and wires the
 * player, and has to run before grab() or any use of the player pointers; makeEnemy() does not
 * depend on it. The helpers that press keys also run a frame, so a test can check the outcome
 * right after them.
 */
#pragma once
#include "ExtraScript/DirectionalEnemyFinder.h"
#include "ExtraScript/FightGrappple/GrappleController.h"
#include "ExtraScript/FightGrappple/GrappleReceiver.h"
#include "ExtraScript/FinisherInput.h"
#include "ExtraScript/FinisherModeReceiver.h"
#include "ExtraScript/FinisherSpot.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

/// A player with the finder, fight grapple, finisher input and receiver, and helpers to place enemies and spots.
class ArenaFixture : public EngineFixture {
protected:
    // Links the finder to its enemies: makePlayer() puts this layer in the finder's mask and
    // makeEnemy() assigns it to each enemy, so both must keep using the same value.
    static constexpr int kEnemyLayer = 8;

    // These stay null until makePlayer() sets them. They are plain pointers, so they must not be
    // used once a test has destroyed the player.
    platform::GameObject* player = nullptr;
    platform::Animator* playerAnim = nullptr;
    platform::MovementController* movement = nullptr;
    DirectionalEnemyFinder* finder = nullptr;
    GrappleController* grapple = nullptr;
    FinisherInput* finisherInput = nullptr;
    FinisherModeReceiver* playerReceiver = nullptr;
    platform::Transform* anchor = nullptr;

    /// Builds the player; `finisherFirst` puts the finisher input ahead of the grapple in the frame order.
    void makePlayer(bool finisherFirst = false) {
        player = &make("Player");
        player->setTag("Player");
        player->addComponent<platform::CapsuleCollider>();
        playerAnim = &player->addComponent<platform::Animator>();
        movement = &player->addComponent<platform::MovementController>();
        // At zero speed movement input does not carry the player away, so distances to enemies
        // stay as the test placed them.
        movement->moveSpeed = 0.0f;
        finder = &player->addComponent<DirectionalEnemyFinder>();
        finder->enemyLayer = platform::LayerMask::of(kEnemyLayer);
        finder->animator = playerAnim;
        finder->tpController = movement;
        // The order of adding components sets the frame order, so the input goes in either before
        // or after the grapple. The two opposite conditions make sure it is added exactly once.
        if (finisherFirst) finisherInput = &player->addComponent<FinisherInput>();
        grapple = &player->addComponent<GrappleController>();
        if (!finisherFirst) finisherInput = &player->addComponent<FinisherInput>();
        playerReceiver = &player->addComponent<FinisherModeReceiver>();
        anchor = &make("GrabAnchor", &player->transform()).transform();
        // The offset is in the player's space, so the anchor stays 0.8 ahead however the player
        // turns.
        anchor->setLocalPosition({0, 0, 0.8f});
        grapple->enemyFinder = finder;
        grapple->grappleAnchor = anchor;
        grapple->animator = playerAnim;
    }

    // Gives direct access to one enemy's parts without looking them up; receiver is null when the
    // enemy was made without one.
    struct Enemy {
        platform::GameObject* go;
        platform::Animator* anim;
        GrappleReceiver* receiver;
        platform::Rigidbody* body;
        platform::CapsuleCollider* capsule;
    };
    Enemy makeEnemy(const std::string& name, const platform::Vector3& pos, bool withReceiver = true) {
        auto& go = make(name);
        go.setTag("Enemy");
        go.setLayer(kEnemyLayer);
        go.transform().setPosition(pos);
        auto& capsule = go.addComponent<platform::CapsuleCollider>();
        auto& body = go.addComponent<platform::Rigidbody>();
        // Without gravity an enemy keeps the height it was placed at, as no floor is created here.
        body.setUseGravity(false);
        auto& anim = go.addComponent<platform::Animator>();
        GrappleReceiver* receiver = withReceiver ? &go.addComponent<GrappleReceiver>() : nullptr;
        return {&go, &anim, receiver, &body, &capsule};
    }

    /// Presses the grab binding, then lets the grab clip report contact.
    void grab() {
        platform::Input::tapKey("F");
        step();
        // Called by hand in place of the clip, and only after the step, so the controller has seen
        // the key press before contact is reported.
        grapple->PerformGrab();
    }
    void tap(const char* key) {
        platform::Input::tapKey(key);
        step();
    }
};
