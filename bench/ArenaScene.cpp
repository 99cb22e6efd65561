/*
 * Fills an engine with a fight for the benchmarks to time: one player, single-component helper
 * objects and a ring layout of melee enemies. Everything is created between beginBatch and
 * endBatch, the player first, so its finder, grapple and lock-on are already wired together when
 * the enemy loop starts. The player's queries and the enemies are tied by one layer constant, and
 * each enemy goes both into the counter's list and into the returned vector. Placement draws no
 * random numbers, so a given count gives the same positions each time.
 */
#include "ArenaScene.h"

#include <cmath>
#include <string>

#include "ExtraScript/AICombatManager.h"
#include "ExtraScript/AutoLockOnClosestEnemy.h"
#include "ExtraScript/CameraShake.h"
#include "ExtraScript/DirectionalEnemyFinder.h"
#include "ExtraScript/EnemyCounter.h"
#include "ExtraScript/EnemyParry.h"
#include "ExtraScript/FightGrappple/GrappleController.h"
#include "ExtraScript/FightGrappple/GrappleReceiver.h"
#include "ExtraScript/FreeFlow.h"
#include "ExtraScript/HitPauseController.h"
#include "ExtraScript/KnockBackCheck.h"
#include "ExtraScript/MyControlAIMelee.h"
#include "ExtraScript/SlowMotionController.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/template/MovementController.h"

using namespace platform;

namespace arena_bench {

// Builds the arena: player at the centre, enemies on rings around it, the scene singletons beside them.
std::vector<MyControlAIMelee*> buildArena(Engine& engine, int enemies) {
    std::vector<MyControlAIMelee*> ais;
    engine.beginBatch();
    auto& player = engine.createObject("Player");
    player.setTag("Player");
    auto& playerAnimator = player.addComponent<Animator>();
    player.addComponent<MovementController>();
    auto& finder = player.addComponent<DirectionalEnemyFinder>();
    finder.enemyLayer = LayerMask::of(kEnemyLayer);
    finder.animator = &playerAnimator;
    auto& grapple = player.addComponent<GrappleController>();
    grapple.enemyFinder = &finder;
    grapple.animator = &playerAnimator;
    auto& lock = player.addComponent<AutoLockOnClosestEnemy>();
    lock.EnemyLayers = LayerMask::of(kEnemyLayer);
    lock.TimeBetweenTargetChange = 0.5f;
    player.addComponent<FreeFlow>();
    engine.createObject("CombatManager").addComponent<AICombatManager>();
    engine.createObject("HitPause").addComponent<HitPauseController>();
    engine.createObject("SlowMotion").addComponent<SlowMotionController>();
    engine.createObject("Camera").addComponent<CameraShake>();
    auto& counter = engine.createObject("Counter").addComponent<EnemyCounter>();
    for (int i = 0; i < enemies; ++i) {
        // Rings of 2 m spacing starting 3 m out, so a few enemies are in range and the rest chase.
        int ring = static_cast<int>(std::sqrt(static_cast<float>(i)));
        // Ring k takes indices k*k up to (k+1)*(k+1)-1, that is 2k+1 enemies: i = 10 gives ring 3
        // and radius 9. The radius never shrinks as i grows.
        float radius = 3.0f + 2.0f * static_cast<float>(ring);
        // The floor benchmark repeats this angle and radius formula, so change both together or
        // their ratio stops comparing like with like.
        float angle = static_cast<float>(i) * 2.39996f;
        auto& enemy = engine.createObject("Enemy" + std::to_string(i));
        enemy.setLayer(kEnemyLayer);
        enemy.transform().setPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
        // Must equal kRadius in the floor benchmark, whose spheres stand in for these.
        enemy.addComponent<SphereCollider>().radius = 0.4f;
        auto& body = enemy.addComponent<Rigidbody>();
        body.setKinematic(true);
        auto& animator = enemy.addComponent<Animator>();
        auto& ai = enemy.addComponent<MyControlAIMelee>();
        ai.attackCount = 1000000;
        ai.attacksPerSequence = 1000000;
        enemy.addComponent<EnemyParry>().anim = &animator;
        enemy.addComponent<KnockBackCheck>();
        enemy.addComponent<GrappleReceiver>();
        counter.enemies.push_back(&enemy);
        // Creation order matters to the destroy benchmark: it walks this vector from the back to
        // remove the outermost enemies first.
        ais.push_back(&ai);
    }
    engine.endBatch();
    // The pointers don't own the AIs; the objects belong to the engine, so drop them before it is
    // destroyed.
    return ais;
}

}  // namespace arena_bench
