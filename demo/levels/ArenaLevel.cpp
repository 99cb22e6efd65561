/*
 * Builds an arena in which a scripted player grabs an enemy, carries it to a spot by a wall and
 * finishes it, while the log tells what happens. Setup first builds the scene and fills one shared
 * Arena with handles, then hooks timed input, conditions and watchers onto the runner; these read
 * the same handles while the level plays. That order is needed, since hooking up the script
 * dereferences the first enemy and the counter at once. If a picture is asked for, a per-frame
 * sampler also gathers tracks, which the finish step draws.
 */
#include <cmath>
#include <memory>

#include "ExtraScript/AICombatManager.h"
#include "ExtraScript/CameraShake.h"
#include "ExtraScript/DirectionalEnemyFinder.h"
#include "ExtraScript/EnemyCounter.h"
#include "ExtraScript/EnemyParry.h"
#include "ExtraScript/FightGrappple/GrappleController.h"
#include "ExtraScript/FightGrappple/GrappleReceiver.h"
#include "ExtraScript/FinisherInput.h"
#include "ExtraScript/FinisherModeReceiver.h"
#include "ExtraScript/FinisherSpot.h"
#include "ExtraScript/HitPauseController.h"
#include "ExtraScript/HitPauseRequester.h"
#include "ExtraScript/KnockBackCheck.h"
#include "ExtraScript/MyControlAIMelee.h"
#include "ExtraScript/SlowMotionController.h"
#include "LevelPicture.h"
#include "levels/Levels.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/TextFormat.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "platform/template/MovementController.h"

using namespace platform;

namespace {

constexpr int kEnemyLayer = 8;
constexpr int kPlayerLayer = 9;
// Hit boxes carry the Enemy tag but sit on their own layer, so the finder's mask, made from
// kEnemyLayer alone, does not include them.
constexpr int kHitboxLayer = 11;
constexpr float kFirstAttackGrace = 1.5f;  // seconds before an enemy may attack for the first time

/// Stands for the outline effect around the spot: the spot switches it on while a finisher is possible.
class SpotHighlight : public Component {};

/// The attack clip's hit event on an enemy, forwarded to listeners elsewhere in the scene (the camera shake).
class AttackHitRelay : public Component {
public:
    EventHook<> onHit;
    void OnAttackHit() { onHit.invoke(); }
    bool callOperation(std::string_view name) override {
        // The string has to stay equal to the event name that enemyController() puts on the Attack
        // state; the two are tied by text, not by the compiler.
        static constexpr OperationTable<AttackHitRelay, 1> ops{{{{"OnAttackHit", &AttackHitRelay::OnAttackHit}}}};
        return ops.call(this, name);
    }
};

std::shared_ptr<AnimatorController> playerController() {
    auto c = std::make_shared<AnimatorController>();
    // EnemyDistance starts at 999, the same figure the finder's log line falls back on when the
    // animator is gone.
    c->addFloat("MoveSet_ID").addFloat("EnemyDistance", 999).addFloat("InputMagnitude").addTrigger("TryGrapple");
    c->addState("Locomotion", 1.0f, true);
    c->addState("Grab", 0.6f, false);
    // The grab is performed at 0.5 and the attempt closed at 0.95, so a grab has its chance before
    // the attempt ends.
    c->addEvent("Grab", 0.5f, "PerformGrab");
    c->addEvent("Grab", 0.95f, "EndTryGrab");
    c->setNext("Grab", "Locomotion", 0.1f);
    // Keep this length equal to that of WallFinisher_Victim in enemyController(): both halves of
    // the finisher last 2.5.
    c->addState("WallFinisher_Attacker", 2.5f, false);
    c->setNext("WallFinisher_Attacker", "Locomotion", 0.2f);
    c->addTransition("", "Grab", "TryGrapple", 0.05f);
    return c;
}

std::shared_ptr<AnimatorController> enemyController() {
    auto c = std::make_shared<AnimatorController>();
    c->addFloat("MoveSet_ID").addFloat("InputMagnitude");
    c->addState("Idle", 1.0f, true);
    // No follow-up state is set for the victim here, unlike Attack, which goes back to Idle.
    c->addState("WallFinisher_Victim", 2.5f, false);
    c->addState("Attack", 0.6f, false);
    // Both events sit at the same point of the attack, so the hit pause and the camera shake
    // belong to the same blow.
    c->addEvent("Attack", 0.5f, "RequestHitPause");
    c->addEvent("Attack", 0.5f, "OnAttackHit");
    c->setNext("Attack", "Idle", 0.1f);
    return c;
}

GameObject& makeBox(Engine& e, const std::string& name, const Vector3& pos, const Vector3& size) {
    auto& go = e.createObject(name);
    go.transform().setPosition(pos);
    go.addComponent<BoxCollider>().size = size;
    return go;
}

// What one run of the level knows about its scene. build() fills the handles, the script's
// callbacks read them and add the track points, and picture() reads the result.
struct Arena {
    // Handles: any of these may be destroyed while the script still watches them.
    Ref<GameObject> player;
    Ref<Animator> playerAnim;
    Ref<DirectionalEnemyFinder> finder;
    Ref<GrappleController> grapple;
    Ref<FinisherSpot> spot;
    Ref<SpotHighlight> highlight;
    Ref<EnemyCounter> counter;
    Ref<Text> counterText;
    Ref<CameraShake> shake;
    std::vector<Ref<GameObject>> enemies;  // beaten enemies are destroyed during the run
    // Tracks hold x and z as a Vector2; height is dropped, as the picture is a top view.
    std::vector<Vector2> path;
    // Runs parallel to enemies: entry i is the track of enemies[i]. It stays empty when no picture
    // is asked for.
    std::vector<std::vector<Vector2>> enemyPaths;
};

// Creates one enemy with its body, brain, receivers and hit box. The controller is shared between
// enemies and the shake belongs to the camera, so both must exist before the first call.
GameObject& makeEnemy(Engine& e, const std::string& name, const Vector3& pos, const std::shared_ptr<AnimatorController>& controller,
                      CameraShake& shake) {
    auto& go = e.createObject(name);
    go.setTag("Enemy");
    go.setLayer(kEnemyLayer);
    go.transform().setPosition(pos);
    // Half a turn, so that the enemy looks down the z axis toward the side from which the player
    // comes.
    go.transform().setRotation(Quaternion::euler(0, 180, 0));
    auto& capsule = go.addComponent<CapsuleCollider>();
    capsule.center = {0, 1, 0};
    capsule.radius = 0.4f;
    go.addComponent<Rigidbody>();
    auto& anim = go.addComponent<Animator>();
    anim.controller = controller;
    auto& ai = go.addComponent<MyControlAIMelee>();
    // Equal to the 0.6 length of the Attack state in enemyController(); change the two together.
    ai.attackDuration = 0.6f;
    ai.attacksPerSequence = 2;
    ai.minTimeBetweenAttacks = 0.8f;
    ai.maxTimeBetweenAttacks = 1.6f;
    // The AI reads attackTimer as a time on the game clock: the grace counts from the level's start.
    ai.attackTimer = Time::time() + kFirstAttackGrace;
    go.addComponent<EnemyParry>().anim = anim;
    // The mask holds layer 0 alone, which leaves out the enemy, player and hit box layers.
    // makeBox() assigns no layer to the ground and the wall.
    go.addComponent<KnockBackCheck>().obstacleLayer = LayerMask::of(0);
    go.addComponent<HitPauseRequester>().hitPauseDuration = 0.08f;
    // Attack event, relay and camera shake are chained here: the Attack state raises OnAttackHit,
    // the relay invokes onHit, and that calls ShakeCamera by name. All enemies feed the one camera
    // shake.
    go.addComponent<AttackHitRelay>().onHit.addOperation(shake, "ShakeCamera");
    // Both receivers are given the same AI component, so it must have been added before these two
    // lines.
    go.addComponent<GrappleReceiver>().scriptsToToggle = {Ref<Component>(ai)};
    go.addComponent<FinisherModeReceiver>().scriptsToDisable = {Ref<Component>(ai)};
    // A hit box under the same animator, tagged like the body, stays on while the capsule is off.
    auto& hitbox = e.createObject(name + " Hitbox", &go.transform());
    hitbox.setTag("Enemy");
    hitbox.setLayer(kHitboxLayer);
    auto& sphere = hitbox.addComponent<SphereCollider>();
    sphere.center = {0, 1, 0};
    sphere.radius = 0.4f;
    sphere.setTrigger(true);
    return go;
}

// Creates the scene from the shared parts outward: slow motion and camera shake come before the
// player and the enemies that are wired to them, and the enemies before the counter that takes
// their list.
void build(Engine& e, Arena& a) {
    LayerMask::setLayerName(kEnemyLayer, "Enemy");
    LayerMask::setLayerName(kPlayerLayer, "Player");
    LayerMask::setLayerName(kHitboxLayer, "EnemyHitbox");
    // The position is the middle of the box: a ground 1 thick at y -0.5 has its top at y 0, and
    // the wall at z 10.5 reaches from z 10 to 11.
    makeBox(e, "Ground", {0, -0.5f, 5}, {30, 1, 30});
    makeBox(e, "Wall", {0, 1.5f, 10.5f}, {8, 3, 1});
    e.createObject("Combat Manager").addComponent<AICombatManager>();
    e.createObject("Hit Pause").addComponent<HitPauseController>();
    auto& slowMotion = e.createObject("Slow Motion").addComponent<SlowMotionController>();
    slowMotion.slowMotionTimeScale = 0.3f;
    slowMotion.slowMotionDuration = 1.0f;
    slowMotion.recoverySpeed = 1.5f;
    auto& cameraGo = e.createObject("Main Camera");
    cameraGo.setTag("MainCamera");
    cameraGo.transform().setPosition({0, 6, -4});
    cameraGo.transform().setRotation(Quaternion::euler(35, 0, 0));
    cameraGo.addComponent<Camera>();
    auto& shake = cameraGo.addComponent<CameraShake>();
    shake.shakeAmount = 0.08f;
    shake.shakeDuration = 0.25f;

    auto& player = e.createObject("Player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    auto& cc = player.addComponent<CharacterController>();
    cc.center = {0, 1, 0};
    cc.radius = 0.4f;
    auto& anim = player.addComponent<Animator>();
    anim.controller = playerController();
    auto& move = player.addComponent<MovementController>();
    auto& finder = player.addComponent<DirectionalEnemyFinder>();
    // The finder gets its layer, animator and movement controller here, and is itself handed to
    // the grapple below.
    finder.enemyLayer = LayerMask::of(kEnemyLayer);
    finder.animator = anim;
    finder.tpController = move;
    // The finisher button is stepped before the grapple, so the shared key starts a finisher rather than a release.
    player.addComponent<FinisherInput>();
    auto& grapple = player.addComponent<GrappleController>();
    auto& anchor = e.createObject("GrabAnchor", &player.transform());
    // The anchor is a child of the player, so it moves along with it: 0.8 ahead, and turned to
    // look back at the player.
    anchor.transform().setLocalPosition({0, 0, 0.8f});
    anchor.transform().setLocalRotation(Quaternion::euler(0, 180, 0));
    grapple.enemyFinder = finder;
    grapple.grappleAnchor = anchor.transform();
    grapple.animator = anim;
    auto& receiver = player.addComponent<FinisherModeReceiver>();
    // Movement and grapple are both listed, so both must already exist; the finisher is meant to
    // play without the player's own control.
    receiver.scriptsToDisable = {Ref<Component>(move), Ref<Component>(grapple)};
    receiver.OnEnterFinisher.addOperation(slowMotion, "ActivateSlowMotion");

    auto enemyAnim = enemyController();
    // The order is relied on elsewhere: script() finishes index 0 and beats 1 and 2, and picture()
    // letters the enemies A, B and C by index.
    a.enemies.emplace_back(makeEnemy(e, "Enemy A", {0, 0, 3}, enemyAnim, shake));
    a.enemies.emplace_back(makeEnemy(e, "Enemy B", {-3.5f, 0, 5}, enemyAnim, shake));
    a.enemies.emplace_back(makeEnemy(e, "Enemy C", {3.5f, 0, 6}, enemyAnim, shake));

    auto& counterGo = e.createObject("Enemy Counter");
    auto& counter = counterGo.addComponent<EnemyCounter>();
    auto& label = e.createObject("Counter Label", &counterGo.transform()).addComponent<Text>();
    counter.counterText = label;
    // Taken over once all three enemies are in the list; a call placed earlier would hand the
    // counter a shorter one.
    counter.enemies = a.enemies;
    a.counter = counter;
    a.counterText = label;
    a.shake = shake;

    auto& spotGo = e.createObject("Finisher Spot");
    spotGo.transform().setPosition({0, 0, 8});
    auto& volume = spotGo.addComponent<BoxCollider>();
    // With the object at z 8 this volume spans x -1.5 to 1.5 and z 6.5 to 9.5, the rectangle that
    // picture() draws for the spot.
    volume.center = {0, 1, 0};
    volume.size = {3, 2, 3};
    volume.setTrigger(true);
    auto& spot = spotGo.addComponent<FinisherSpot>();
    auto& playerSnap = e.createObject("Player Snap", &spotGo.transform());
    // In world terms the player snaps to z 8.2 and the enemy to z 9.2, so they stand 1 apart, the
    // enemy between the player and the wall's face at z 10 and turned toward the player.
    playerSnap.transform().setLocalPosition({0, 0, 0.2f});
    auto& enemySnap = e.createObject("Enemy Snap", &spotGo.transform());
    enemySnap.transform().setLocalPosition({0, 0, 1.2f});
    enemySnap.transform().setLocalRotation(Quaternion::euler(0, 180, 0));
    spot.playerSnapPoint = playerSnap.transform();
    spot.enemySnapPoint = enemySnap.transform();
    auto& highlight = e.createObject("Spot Outline", &spotGo.transform()).addComponent<SpotHighlight>();
    spot.outlineComponents = {Ref<Component>(highlight)};

    a.player = player;
    a.playerAnim = anim;
    a.finder = finder;
    a.grapple = grapple;
    a.spot = spot;
    a.highlight = highlight;
}

// Gives "none" for an empty handle; the finder's log line tests for exactly this word.
std::string objectName(const Ref<Transform>& t) { return t ? t->gameObject().name() : std::string("none"); }

// Hooks input, conditions and watchers onto the runner without playing anything yet. The callbacks
// hold the runner by reference and the arena by shared pointer, so the arena lives as long as one
// of them is kept.
void script(DemoRunner& run, const std::shared_ptr<Arena>& a) {
    // The two texts are stored as bare pointers until the action runs, so pass string literals.
    auto press = [&run](float t, const char* key, const char* what) {
        run.at(t, [&run, key, what] {
            run.note(std::string("input: press ") + key + " (" + what + ")");
            Input::tapKey(key);
        });
    };
    // The axis is set once and not reset here, so a walk needs a later call with 0 to end it: 1.0
    // at 0.3 s, for example, is paired with 0 at 0.8 s.
    auto walk = [&run](float t, float vertical, const char* what) {
        run.at(t, [&run, vertical, what] {
            run.note(std::string("input: ") + what);
            Input::setAxis("Vertical", vertical);
        });
    };
    walk(0.3f, 1.0f, "walk toward Enemy A");
    walk(0.8f, 0.0f, "stop");
    press(1.0f, "F", "grab");
    walk(1.6f, 1.0f, "carry the enemy toward the finisher spot");
    walk(3.25f, 0.0f, "stop in the spot");
    press(3.6f, "E", "finisher");
    // Becomes true once the spot has been busy and is free again. Without the flag it would hold
    // from the first frame, when no finisher has begun. The flag is a shared pointer so that the
    // copies handed to the three calls below use the same one.
    auto finisherOver = [a, seen = std::make_shared<bool>(false)] {
        if (!a->spot) return false;
        if (a->spot->isBusyNow()) *seen = true;
        return *seen && !a->spot->isBusyNow();
    };
    run.when(finisherOver, 0.4f, [&run] {
        run.note("input: walk back out of the spot");
        Input::setAxis("Vertical", -1.0f);
    });
    // The walk back runs from 0.4 to 1.4 after the finisher. The player should be out of the spot
    // by then, because E inside it is the finisher key and the next press is meant as a release.
    run.when(finisherOver, 1.4f, [&run] {
        run.note("input: stop");
        Input::setAxis("Vertical", 0.0f);
    });
    run.when(finisherOver, 1.8f, [&run] {
        run.note("input: press E (release)");
        Input::tapKey("E");
    });
    // The finished enemy goes down once it is let go; the other two are beaten in the fight that follows.
    auto defeat = [&run, a](std::size_t i, const char* how) {
        // Hands back the action instead of running it, so the same code serves both as a listener
        // and as a delayed step. The enemy is looked up when the action runs, not now.
        return [&run, a, i, how] {
            GameObject* enemy = a->enemies[i].get();
            // An enemy that is already gone is not counted down a second time.
            if (!enemy) return;
            run.note("script: " + enemy->name() + " " + how);
            run.engine().destroy(*enemy);
            if (a->counter) run.engine().sendMessage(a->counter->gameObject(), "SubtractEnemy");
        };
    };
    // The same latch for the grapple: true once an enemy has been held and is held no longer. The
    // flag keeps the time before the first grab from passing as a release.
    auto released = [a, seen = std::make_shared<bool>(false)] {
        if (!a->grapple) return false;
        if (a->grapple->IsGrappling()) *seen = true;
        return *seen && !a->grapple->IsGrappling();
    };
    // The finished enemy goes down the moment it is let go, before its own brain wakes up again.
    a->enemies[0]->getComponent<GrappleReceiver>()->OnExitGrapple.addListener(defeat(0, "goes down (finished)"));
    // Counted from the release: the second enemy falls at 3.5 and the third at 5.5, which leaves
    // two seconds of fight between them.
    run.when(released, 3.5f, defeat(1, "is beaten"));
    run.when(released, 5.5f, defeat(2, "is beaten"));
    // The counter is used unchecked because build() has just set it; callbacks that run later test
    // their handles, as objects may have been destroyed by then.
    a->counter->onAllEnemiesDefeated.addListener([&run] { run.note("counter: all enemies finished (event raised)"); });

    run.watchPart(a->finder, "finder", [](DirectionalEnemyFinder& f) { return objectName(f.currentTarget); },
              [a](const std::string& v) {
                  if (v == "none") return std::string("finder: no target");
                  // The distance is read from the player's animator when the line is written, so
                  // it belongs to that moment and is not worked out here.
                  const float distance = a->playerAnim ? a->playerAnim->getFloat("EnemyDistance") : 999.0f;
                  return "finder: target found: " + v + " at " + TextFormat::fixed(distance, 2) + " units";
              },
              true);
    run.watchPart(a->grapple, "grapple", [](GrappleController& g) { return g.isTryingToGrabNow() ? "1" : "0"; },
              [](const std::string& v) { return v == "1" ? "grapple: grab attempt (TryGrapple set)" : "grapple: grab attempt over"; });
    // An empty text stands for holding nobody, so letting go shows up as a change to empty and is
    // reported as a release.
    run.watchPart(a->grapple, "grapple",
              [](GrappleController& g) { return g.IsGrappling() ? objectName(g.CurrentGrabbedEnemy()) : std::string(); },
              [](const std::string& v) { return v.empty() ? "grapple: released the enemy" : "grapple: grabbed and carrying " + v; });
    run.watchPart(a->spot, "spot", [](FinisherSpot& s) { return s.isPlayerInside() ? "1" : "0"; },
              [](const std::string& v) { return v == "1" ? "spot: player entered" : "spot: player left"; });
    run.watchPart(a->spot, "spot", [](FinisherSpot& s) { return std::to_string(s.enemiesInsideCount()); },
              [](const std::string& v) { return "spot: enemies inside: " + v; });
    run.watchPart(a->highlight, "spot highlight", [](SpotHighlight& h) { return h.enabled() ? "1" : "0"; },
              [](const std::string& v) { return v == "1" ? "spot: highlight on" : "spot: highlight off"; }, false);
    run.watchPart(a->spot, "spot", [](FinisherSpot& s) { return s.isBusyNow() ? "1" : "0"; },
              [](const std::string& v) { return v == "1" ? "finisher: started" : "finisher: ended, spot free"; });
    run.watchValue([] {
        // A missing manager and a manager without an attacker both give the empty text, which
        // reads as a free token.
        auto* m = AICombatManager::Instance.get();
        return m && m->attacker() ? m->attacker()->gameObject().name() : std::string();
    },
                   [](const std::string& v) { return v.empty() ? "combat: attack token free" : "combat: token granted to " + v; });
    // Rounds the scale down to tenths so that a smooth recovery gives a few lines and not one a
    // frame: 0.57 becomes 0.5. The small addend keeps a product such as 2.9999 at 3, so that 0.3
    // is not shown as 0.2.
    run.watchValue([] { return TextFormat::fixed(std::floor(Time::timeScale() * 10.0f + 1e-3f) / 10.0f, 1); },
                   [](const std::string& v) { return "time scale " + v; });
    // The return type is spelled out so that the lambda returns a reference to the label's text
    // and not a copy.
    run.watchPart(a->counterText, "counter text", [](Text& t) -> const std::string& { return t.text; },
              [](const std::string& v) { return "counter text: " + v; }, true);
    run.watchPart(a->shake, "camera shake", [](CameraShake& c) { return c.shaking() ? "1" : "0"; },
              [](const std::string& v) { return v == "1" ? "camera shake" : std::string("camera still"); });
    run.watchPart(a->playerAnim, "player animator", [](Animator& an) -> const std::string& { return an.currentStateName(0); },
              [](const std::string& v) { return "player animator: " + v; });
    for (const Ref<GameObject>& enemy : a->enemies) {
        Ref<Animator> anim = enemy->getComponent<Animator>();
        // Copied now and captured by value, since the enemy may be destroyed while its watcher
        // still exists.
        std::string name = enemy->name();
        run.watchPart(anim, name, [](Animator& an) -> const std::string& { return an.currentStateName(0); },
                      [name](const std::string& v) { return name + " animator: " + v; });
    }
    // Tracks are only drawn: without a picture nothing is kept.
    if (run.options().svgPath.empty()) return;
    a->enemyPaths.resize(a->enemies.size());
    run.everyFrame([a] {
        // Compares with the last kept point, so slow movement adds up: from (0, 3), a move to
        // (0.03, 3.03) is 0.042 away and skipped, while (0.04, 3.04) is 0.057 away and kept.
        auto sample = [](std::vector<Vector2>& path, const Vector3& p) {
            if (path.empty() || (path.back() - Vector2(p.x, p.z)).magnitude() > 0.05f) path.push_back({p.x, p.z});
        };
        if (a->player) sample(a->path, a->player->transform().position());
        // A destroyed enemy is skipped, so its track ends where it was last seen, to within the
        // sampling step.
        for (std::size_t i = 0; i < a->enemies.size(); ++i)
            if (GameObject* enemy = a->enemies[i].get()) sample(a->enemyPaths[i], enemy->transform().position());
    });
}

void picture(DemoRunner& run, const Arena& a) {
    if (run.options().svgPath.empty()) return;
    using Mark = LevelPicture::Entry::Mark;
    using Ink = LevelPicture::Ink;
    // The view covers x -8 to 8 and z -2 to 12, which takes in the wall and the enemies starting
    // at x -3.5 and 3.5.
    LevelPicture picture(-8, -2, 8, 12, 40, "arena, top view (x right, z up)");
    const int wall = picture.entry(Mark::Box, Ink::DarkGrey, "wall");
    const int spot = picture.entry(Mark::Outline, Ink::Orange, "finisher spot", 2);
    const int path = picture.entry(Mark::Line, Ink::Blue, "player's path", 2);
    const int player = picture.entry(Mark::Disc, Ink::Blue, "player at the end");
    const int track = picture.entry(Mark::Line, Ink::Vermillion, "enemy's track", 1);
    const int enemy = picture.entry(Mark::Disc, Ink::Vermillion, "enemy, where it stood last");
    // These corners repeat the numbers in build() by hand; if the wall or the spot moves there,
    // move them here as well.
    picture.rect(wall, {-4, 10}, {4, 11});
    picture.rect(spot, {-1.5f, 6.5f}, {1.5f, 9.5f});
    picture.label({1.5f, 6.5f}, "finisher spot");
    // Enemies: their tracks, and where each stood last: where it stands, or where its track ends for one beaten
    // and removed during the run (before the first frame there is no track yet).
    for (std::size_t i = 0; i < a.enemyPaths.size(); ++i) {
        const auto& points = a.enemyPaths[i];
        Vector2 last;
        if (const GameObject* alive = i < a.enemies.size() ? a.enemies[i].get() : nullptr) {
            const Vector3 p = alive->transform().position();
            last = {p.x, p.z};
        } else if (!points.empty()) {
            last = points.back();
        } else {
            continue;
        }
        picture.polyline(track, points);
        picture.circle(enemy, last, 0.4f);
        // The letter comes from the index (0 gives A, 2 gives C) because a beaten enemy no longer
        // has an object to ask for its name.
        picture.label(last, "Enemy " + std::string(1, static_cast<char>('A' + i)));
    }
    picture.polyline(path, a.path);
    if (a.player) {
        const Vector3 p = a.player->transform().position();
        picture.circle(player, {p.x, p.z}, 0.4f);
    }
    picture.save(run, run.options().svgPath);
}

}  // namespace

DemoLevel arenaLevel() {
    DemoLevel level;
    level.name = "arena";
    level.description = "grab an enemy, carry it to a wall finisher spot and finish it while the others take turns attacking";
    level.defaultSeconds = 15.5f;
    // Stretches between the lines of the script, a few hundred frames each.
    level.steadyPlay = {{"", {{5.07f, 6.92f}, {9.55f, 10.91f}, {11.73f, 12.22f}, {12.28f, 13.09f}, {14.28f, 15.45f}}, ""}};
    level.topPicture = true;
    // Held by both closures, so what setup and the script's callbacks record is still there when
    // finish draws it. Setup empties it first, which keeps a second run from seeing old handles
    // and tracks.
    auto arena = std::make_shared<Arena>();
    level.setup = [arena](DemoRunner& run) {
        *arena = Arena{};
        run.engine().beginBatch();
        build(run.engine(), *arena);
        run.engine().endBatch();
        // Comes after build(), whose handles it dereferences while it registers its listeners.
        script(run, arena);
        return true;
    };
    level.finish = [arena](DemoRunner& run) { picture(run, *arena); };
    return level;
}
