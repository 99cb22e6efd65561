// The minigames: the rhythm circles judged Perfect, Good and Miss; a submission hold started by a paired action
// trigger and escaped by tapping; skills unlocked through buttons and kept in the preferences for the next run.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ExtraScript/Karaoke/CircleNoteObject.h"
#include "ExtraScript/Karaoke/CircleRythmManager.h"
#include "ExtraScript/PairedActionTrigger.h"
#include "ExtraScript/SkillSystem/AnimatorSkillBridge.h"
#include "ExtraScript/SkillSystem/SkillManager.h"
#include "ExtraScript/SubmissionEscape.h"
#include "levels/Levels.h"
#include "levels/StoryScript.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/TextFormat.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/GuiLabels.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

const SkillData dashSkill{"dash", "Dash"};
const SkillData kickSkill{"kick", "Kick"};

GameObject& buildCircle(Engine& e, Transform* parent) {
    GameObject& go = e.createObject("Circle", parent);
    auto& circle = go.addComponent<CircleNoteObject>();
    go.addComponent<Image>().color = Color{0.2f, 0.6f, 1, 1};
    go.addComponent<Button>().onClick.addOperation(circle, "OnClick");
    return go;
}

// Written into a kept buffer: the level reads it every frame.
void flags(const Animator& a, std::string& out) {
    out = "CanDash = ";
    out += a.getBool("CanDash") ? "true" : "false";
    out += ", CanKick = ";
    out += a.getBool("CanKick") ? "true" : "false";
}

std::string flags(const Animator& a) {
    std::string out;
    flags(a, out);
    return out;
}

// The paired states and the flags that the skills and the escape set.
std::shared_ptr<AnimatorController> controllerWith(const char* pairedState) {
    auto c = std::make_shared<AnimatorController>();
    c->addBool("CanDash").addBool("CanKick").addBool("SubmissionEscape");
    c->addState("Idle", 1, true).addState(pairedState, 2, false);
    return c;
}

void stateOf(const Animator& a, std::string& out) {
    out = a.isInTransition() ? "fading to \"" : "in \"";
    out += a.isInTransition() ? a.nextStateName() : a.currentStateName();
    out += "\"";
}

// Handles: any of these may be destroyed while the level runs, and the script then skips what needs it.
struct Scene {
    Ref<GameObject> canvas;
    Ref<CircleRhythmManager> rhythm;
    Ref<AudioSource> music;
    Ref<Text> score;
    Ref<Text> feedback;
    Ref<GameObject> player;
    Ref<Animator> playerAnimator;
    Ref<Animator> enemyAnimator;
    Ref<SubmissionEscape> escape;
    Ref<PairedActionTrigger> trigger;
    Ref<Button> unlockDash;
    Ref<Button> unlockKick;
};


Scene buildScene(Engine& engine) {
    Scene s;
    // Skills first: the bridge reads the store at its start step.
    engine.createObject("Skills").addComponent<SkillManager>();

    // Rhythm: the music on the manager's own object, circles under the canvas.
    GameObject& canvas = engine.createObject("Canvas");
    GameObject& rhythmObject = engine.createObject("Rhythm");
    auto& music = rhythmObject.addComponent<AudioSource>();
    music.clip = AudioClip::create("minigame song", 6);
    auto& rhythm = rhythmObject.addComponent<CircleRhythmManager>();
    auto& score = engine.createObject("Score", &canvas.transform()).addComponent<Text>();
    auto& feedback = engine.createObject("Feedback", &canvas.transform()).addComponent<Text>();
    rhythm.audioSource = &music;
    rhythm.circlePrefab = buildCircle;
    rhythm.canvasTransform = &canvas.transform();
    rhythm.scoreText = &score;
    rhythm.feedbackText = &feedback;
    for (int i = 0; i < 5; ++i) rhythm.notes.push_back({1.0f + 0.8f * static_cast<float>(i), {100.0f * i, 0}});
    s.canvas = canvas;
    s.rhythm = rhythm;
    s.music = music;
    s.score = score;
    s.feedback = feedback;

    // The player: tagged collider, animator with the skill flags.
    GameObject& player = engine.createObject("Player");
    player.setTag("Player");
    player.transform().setPosition({0, 1, 0});
    player.addComponent<CapsuleCollider>();
    auto& playerAnimator = player.addComponent<Animator>();
    playerAnimator.controller = controllerWith("Grabbed");
    auto& bridge = player.addComponent<AnimatorSkillBridge>();
    bridge.parameters = {{&dashSkill, "CanDash"}, {&kickSkill, "CanKick"}};

    // The holding enemy with its escape meter, and the paired action's volume and snap point beside it.
    GameObject& enemy = engine.createObject("Enemy");
    enemy.transform().setPosition({6, 1, 0});
    auto& enemyAnimator = enemy.addComponent<Animator>();
    enemyAnimator.controller = controllerWith("Submission");
    auto& escape = enemy.addComponent<SubmissionEscape>();
    GameObject& snap = engine.createObject("SnapPoint");
    snap.transform().setPosition({5.4f, 1, 0});
    GameObject& volume = engine.createObject("SubmissionVolume");
    volume.transform().setPosition({5, 1, 0});
    volume.addComponent<BoxCollider>().size = {2, 2, 2};
    volume.getComponent<BoxCollider>()->setTrigger(true);
    auto& trigger = volume.addComponent<PairedActionTrigger>();
    trigger.enemyAnimator = &enemyAnimator;
    trigger.snapPoint = &snap.transform();
    trigger.OnExecute.addOperation(escape, "StartCondition");

    // Unlock buttons: the scene binds each to the store with its skill asset.
    auto& unlockDash = engine.createObject("UnlockDash", &canvas.transform()).addComponent<Button>();
    unlockDash.onClick.addListener([] {
        if (SkillManager::Instance) SkillManager::Instance->Unlock(&dashSkill);
    });
    auto& unlockKick = engine.createObject("UnlockKick", &canvas.transform()).addComponent<Button>();
    unlockKick.onClick.addListener([] {
        if (SkillManager::Instance) SkillManager::Instance->Unlock(&kickSkill);
    });

    s.player = player;
    s.playerAnimator = playerAnimator;
    s.enemyAnimator = enemyAnimator;
    s.escape = escape;
    s.trigger = trigger;
    s.unlockDash = unlockDash;
    s.unlockKick = unlockKick;
    return s;
}

CircleNoteObject* circleOf(Engine& engine, int note) {
    for (auto* c : engine.findObjectsOfType<CircleNoteObject>())
        if (c->transform().localPosition().x == 100.0f * static_cast<float>(note)) return c;
    return nullptr;
}

}  // namespace

DemoLevel minigamesLevel() {
    DemoLevel level;
    level.name = "minigames";
    level.description = "rhythm taps judged Perfect/Good/Miss, a submission hold escaped by tapping, skills kept across runs";
    level.defaultSeconds = 11.0f;
    level.wholeStoryUpToDt = 0.1f;  // at 0.25 s frames the taps cannot fill the escape meter against its drain
    // Stretches between the lines of the script, a few hundred frames each.
    level.steadyPlay = {{"", {{3.25f, 4.47f}, {5.07f, 6.01f}, {8.02f, 8.96f}, {9.02f, 10.46f}, {10.52f, 10.95f}}, ""}};
    level.setup = [](DemoRunner& run) {
        Engine* engine = &run.engine();
        auto scene = std::make_shared<Scene>(buildScene(*engine));
        run.note("preferences in " + Preferences::dataDirectory().string());
        const std::string stored = Preferences::getString("PLAYER_SKILLS", "");
        run.note(stored.empty() ? "no skills stored yet" : "stored PLAYER_SKILLS = " + stored);

        // What the bridge set at start, then every change of the player's skill flags.
        run.watchPart(scene->playerAnimator, "player animator", [](Animator& a, std::string& out) { flags(a, out); },
                      [](const std::string& v) { return "player skill flags: " + v; }, true);
        run.watchPart(scene->score, "score text", [](Text& t) -> const std::string& { return t.text; },
                      [](const std::string& v) { return "score text: " + v; });
        run.watchPart(scene->feedback, "feedback text", [](Text& t) -> const std::string& { return t.text; },
                      [](const std::string& v) { return v.empty() ? std::string("feedback cleared") : "feedback: " + v; });
        // The circles live under the canvas; a kept list makes the per-frame look free of allocation.
        run.watchText(
            [scene, circles = std::make_shared<std::vector<CircleNoteObject*>>()](std::string& live) {
                live.clear();
                circles->clear();
                if (scene->canvas) scene->canvas->getComponentsInChildren(*circles);
                for (int i = 0; i < 5; ++i) {
                    bool shown = false;
                    for (CircleNoteObject* c : *circles)
                        shown = shown || c->transform().localPosition().x == 100.0f * static_cast<float>(i);
                    if (!shown) continue;
                    if (!live.empty()) live += ' ';
                    live += static_cast<char>('1' + i);
                }
            },
            [](const std::string& v) { return v.empty() ? std::string("no circle on screen") : "circles on screen: " + v; },
            true);
        run.watchPart(scene->playerAnimator, "player animator", [](Animator& a, std::string& out) { stateOf(a, out); },
                      [](const std::string& v) { return "player animator " + v; });
        run.watchPart(scene->enemyAnimator, "enemy animator", [](Animator& a, std::string& out) { stateOf(a, out); },
                      [](const std::string& v) { return "enemy animator " + v; });
        scene->trigger->OnPlayerEnter.addListener([&run](GameObject& p) { run.note(p.name() + " enters the submission volume"); });
        scene->trigger->OnExecute.addListener([&run](GameObject& p) {
            run.note("paired action: " + p.name() + " snapped to " + TextFormat::vector(p.transform().position()));
        });
        run.watchPart(scene->escape, "escape meter",
                      [](SubmissionEscape& e) { return std::string(e.Completed() ? "escaped" : ""); },
                      [](const std::string& v) {
                          return v.empty() ? std::string("meter reset") : std::string("the player escaped the hold");
                      });

        // Rhythm taps: early (Good), on time (Perfect), late (Good), far too early (Miss); the fifth is never tapped
        // and is missed on its own once its window has passed. Each tap waits for a frame in which the music stands
        // where the tap is meant to land (at long frames the music moves in steps the windows may not hold).
        enum class Aim { Early, OnTime, Late, FarTooEarly };
        // -1: that frame has passed; 1: a tap now lands as meant; 0: not yet (or the circle is not up).
        auto landing = [scene, engine](int note, Aim aim) {
            if (!scene->rhythm || !scene->music || note >= static_cast<int>(scene->rhythm->notes.size())) return -1;
            const CircleRhythmManager& r = *scene->rhythm;
            const float t = scene->music->time();
            const float noteTime = r.notes[static_cast<std::size_t>(note)].time;
            const float off = t - noteTime, d = std::fabs(t - noteTime);  // as the manager judges it
            bool passed = false, lands = false;
            switch (aim) {
                case Aim::Early: passed = off >= 0 || d <= r.perfectWindow; lands = !passed && d <= r.goodWindow; break;
                case Aim::OnTime: passed = off > r.perfectWindow; lands = d <= r.perfectWindow; break;
                case Aim::Late: passed = off > r.goodWindow; lands = off > 0 && d > r.perfectWindow && !passed; break;
                case Aim::FarTooEarly: passed = off >= 0 || d <= r.goodWindow; lands = !passed; break;
            }
            if (passed) return -1;
            return lands && circleOf(*engine, note) ? 1 : 0;
        };
        auto tap = [&run, scene, engine](int note, const char* how) {
            CircleNoteObject* c = circleOf(*engine, note);
            Button* button = c ? c->getComponent<Button>() : nullptr;
            if (button && scene->music) {
                run.note("tap circle " + std::to_string(note + 1) + " " + how + " at music " +
                         TextFormat::fixed(scene->music->time(), 2) + " s");
                button->click();
            }
        };
        auto rhythmTap = [&run, engine, landing, tap](float at, int note, Aim aim, const char* how, const char* why) {
            StoryScript taps(run);
            taps.step({"tap circle " + std::to_string(note + 1) + " " + how, at, at + 2.0f,
                       // After the judgement of the circle before it, so each judgement is shown.
                       [landing, engine, note, aim] { return landing(note, aim) > 0 && (note == 0 || !circleOf(*engine, note - 1)); },
                       [tap, note, how] { tap(note, how); },
                       why, [landing, note, aim] { return landing(note, aim) < 0; }});
        };
        rhythmTap(0.80f, 0, Aim::Early, "early", "no frame put the music within the Good window before the note");
        rhythmTap(1.82f, 1, Aim::OnTime, "on time", "no frame put the music within the Perfect window of the note");
        rhythmTap(2.85f, 2, Aim::Late, "late", "no frame put the music within the Good window after the note");
        rhythmTap(2.95f, 3, Aim::FarTooEarly, "far too early",
                  "no frame showed the circle before its Good window opened");

        // The submission: walk into the volume, press E, then tap E against the draining meter. A tap is a press
        // and a release, so taps are at least two frames apart.
        for (int i = 1; i <= 30; ++i) {
            float t = 5.0f + 0.05f * static_cast<float>(i);
            run.at(t, [scene, i] {
                if (scene->player) scene->player->transform().setPosition({5.0f * static_cast<float>(i) / 30.0f, 1, 0});
            });
        }
        const float tapEvery = std::max(0.1f, 2.0f * run.options().dt);
        constexpr float kTapsFrom = 7.0f, kEscapeBy = 10.9f;
        struct Mash {
            bool on = false;
            int taps = 0;
        };
        auto mash = std::make_shared<Mash>();
        StoryScript hold(run);
        hold.step({"press E inside the volume", 6.6f, 8.0f, [scene] { return scene->trigger && scene->trigger->HasPlayer(); },
                   [&run] {
                       run.note("press E inside the volume");
                       Input::tapKey("E");
                   },
                   "the player is not inside the submission volume"});
        hold.step({"tap E against the draining meter", kTapsFrom, 9.0f,
                   [scene] { return scene->escape && scene->escape->active; },
                   [mash] {
                       mash->on = true;
                       mash->taps = 1;
                       Input::tapKey("E");
                   },
                   "the hold did not start"});
        hold.step({"escape the hold", kTapsFrom, kEscapeBy, [scene] { return scene->escape && scene->escape->Completed(); },
                   [mash] { mash->on = false; },
                   "taps one every " + TextFormat::number(tapEvery) + " s did not fill the meter against its drain by " +
                       TextFormat::number(kEscapeBy) + " s"});
        run.everyFrame([&run, scene, mash, tapEvery] {
            if (!mash->on) return;
            const float next = run.now() + run.options().dt + 1e-5f;
            if (!scene->escape || scene->escape->Completed() || next > kEscapeBy) {
                mash->on = false;
                return;
            }
            if (next < kTapsFrom + tapEvery * static_cast<float>(mash->taps)) return;
            ++mash->taps;
            Input::tapKey("E");
        });
        run.at(7.55f, [&run] {
            std::string labels;
            for (auto& l : GuiLabels::current()) labels += (labels.empty() ? "" : " | ") + l.text;
            run.note("meter labels: " + labels);
        });

        // Skills through the scene's buttons; the flags follow at the next start of the bridge.
        run.at(9.0f, [&run, scene] {
            run.note("press the Unlock Dash and Unlock Kick buttons");
            if (scene->unlockDash) scene->unlockDash->click();
            if (scene->unlockKick) scene->unlockKick->click();
            run.note("stored PLAYER_SKILLS = " + Preferences::getString("PLAYER_SKILLS", ""));
        });
        run.at(10.5f, [&run, scene, stored] {
            if (!scene->playerAnimator) return;
            // Only skills stored during this run are still to be seen from the store, at the next start.
            const bool news = Preferences::getString("PLAYER_SKILLS", "") != stored;
            run.note("skill flags stay as the bridge set them at start (" + flags(*scene->playerAnimator) + ")" +
                     (news ? "; run again with the same data directory to see them set from the store"
                           : ", from the skills stored by an earlier run"));
        });
        return true;
    };
    return level;
}
