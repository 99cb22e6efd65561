/*
 * Plays a small game shell by script: a menu with a frame-rate dropdown, music and outfits, then a
 * yard with a walking player, a sparring partner, a crate and a generated wire. Setup registers
 * one builder for each scene and loads the menu; the builders fill handles in a single Shell.
 * Timed actions and watchers reach the objects through that Shell and test the handles first,
 * since those of the yard stay empty until the second scene is loaded. The finish step draws a top
 * and a side view from the same handles and the samples taken on the way.
 */
#include <cmath>
#include <memory>

#include "ExtraScript/AudioManagerWithFade.h"
#include "ExtraScript/FPSManager.h"
#include "ExtraScript/FrameRateDisplay.h"
#include "ExtraScript/OutfitManager.h"
#include "ExtraScript/QualityManager.h"
#include "ExtraScript/RandomDialoguePlayer.h"
#include "ExtraScript/SceneLoader.h"
#include "ExtraScript/PlayerWeaponIK.h"
#include "ExtraScript/RigidbodyTeleporter.h"
#include "ExtraScript/RotateToLayerTarget.h"
#include "ExtraScript/WireGenerator.h"
#include "LevelPicture.h"
#include "levels/Levels.h"
#include "platform/app/Application.h"
#include "platform/app/QualitySettings.h"
#include "platform/app/SceneManager.h"
#include "platform/app/SystemInfo.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/TextFormat.h"
#include "platform/render/MeshFilter.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/Preferences.h"

using namespace platform;

namespace {

// Used twice and must agree: setup gives this layer its name, and buildYard() puts the player on
// it.
constexpr int kPlayerLayer = 8;

// Handles into the scene that is loaded; the scripted actions reach the objects through them.
struct Shell {
    // menu
    Ref<SceneLoader> loader;
    Ref<Dropdown> dropdown;
    Ref<Text> fpsText;
    Ref<Text> displayText;
    Ref<AudioManagerWithFade> music;
    Ref<AudioSource> musicSource;
    Ref<OutfitManager> outfits;
    // yard
    Ref<Transform> player;
    Ref<Transform> partner;
    Ref<RandomDialoguePlayer> dialogue;
    Ref<AudioSource> voice;
    Ref<RotateToLayerTarget> turn;
    Ref<PlayerWeaponIK> weaponIK;
    Ref<Animator> playerAnimator;
    Ref<RigidbodyTeleporter> teleporter;
    Ref<Rigidbody> crate;
    Ref<Transform> pad;
    // Filled by the per-frame action in menuLevel(), and only when a top view is asked for.
    std::vector<Vector3> playerPath;
    // The crate's place just before and just after the teleport. They are equal until the teleport
    // runs, and writeTopView() takes a difference between them as the sign that it did.
    Vector3 crateBefore;
    Vector3 crateAfter;
    Ref<WireGenerator> wire;
    Ref<Transform> postA;
    Ref<Transform> postB;
};

// The yaw in whole degrees, for log lines.
std::string heading(const Transform& t) { return TextFormat::fixed(t.eulerAngles().y, 0); }

// Builds the first scene and records what the script needs later. The interface objects are
// created before the managers that point to them.
void buildMenu(Engine& e, Shell& s) {
    e.createObject("Quality").addComponent<QualityManager>();
    s.loader = &e.createObject("Menu Buttons").addComponent<SceneLoader>();

    auto& dropdown = e.createObject("FPS Dropdown").addComponent<Dropdown>();
    auto& fpsText = e.createObject("FPS Label").addComponent<Text>();
    auto& fps = e.createObject("FPS Manager").addComponent<FPSManager>();
    fps.fpsDropdown = &dropdown;
    fps.fpsText = &fpsText;
    auto& display = e.createObject("Frame Rate Display").addComponent<FrameRateDisplay>();
    // This display has a label of its own, apart from the manager's, so the script can print the
    // two readings side by side.
    display.fpsText = &e.createObject("Display Label").addComponent<Text>();
    s.dropdown = &dropdown;
    s.fpsText = &fpsText;
    s.displayText = display.fpsText;

    auto& ambience = e.createObject("Ambience").addComponent<AudioSource>();
    ambience.clip = AudioClip::create("wind loop", 30);
    ambience.loop = true;
    // The wind starts by itself, while the music source below gets no clip here and waits for the
    // script to ask for one.
    ambience.playOnAwake = true;
    auto& musicSource = e.createObject("Music").addComponent<AudioSource>();
    auto& music = e.createObject("Music Manager").addComponent<AudioManagerWithFade>();
    music.audioSource = &musicSource;
    // With one clip in the list, 0 is the only index the script can ask for.
    music.audioClips = {AudioClip::create("menu theme", 90)};
    // The music watcher in menuLevel() takes this volume as the mark for full: a playing source
    // below 0.8 is reported as fading.
    music.masterVolume = 0.8f;
    music.fadeInDuration = 1.0f;
    music.fadeOutDuration = 0.5f;
    s.music = &music;
    s.musicSource = &musicSource;

    auto& character = e.createObject("Character Preview");
    auto& outfits = character.addComponent<OutfitManager>();
    // The order sets the index used by SelectOutfit(): 0 is Street, 1 Armor and 2 Ninja.
    for (const char* name : {"Outfit_Street", "Outfit_Armor", "Outfit_Ninja"})
        outfits.outfits.emplace_back(e.createObject(name, &character.transform()));
    s.outfits = &outfits;
}

void buildYard(Engine& e, Shell& s) {
    // A duplicate from the yard's own scene file: the one from the menu is kept.
    e.createObject("Quality (yard copy)").addComponent<QualityManager>();
    // Replaces the menu's loader in the Shell, so the second Next and the Quit press go to the
    // loader of the yard.
    s.loader = &e.createObject("Yard Buttons").addComponent<SceneLoader>();

    // The player walks in with a kinematic body so that the partner's trigger volume sees it.
    auto& player = e.createObject("Player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    // From here the script walks the player along x at 2.2 a second for two seconds, which is 4.4
    // in all and ends near x -1.6.
    player.transform().setPosition({-6, 0, 3});
    player.addComponent<SphereCollider>().radius = 0.4f;
    player.addComponent<Rigidbody>().setKinematic(true);
    auto& animator = player.addComponent<Animator>();
    animator.setLayerIK(0, true);
    auto& weaponIK = player.addComponent<PlayerWeaponIK>();
    weaponIK.animator = &animator;
    auto& rightRoot = e.createObject("Right Weapon Root", &player.transform());
    rightRoot.transform().setLocalPosition({0.4f, 1.1f, 0.3f});
    auto& holstered = e.createObject("Axe (holstered)", &rightRoot.transform());
    // The inactive axe comes first under the root and has no grips set, so the hands find the
    // sword only if inactive weapons are passed over.
    holstered.setActive(false);
    holstered.addComponent<WeaponIKTargets>();
    auto& sword = e.createObject("Sword", &rightRoot.transform());
    auto& gripR = e.createObject("Grip R", &sword.transform());
    // The grips lie 0.17 apart along the sword. With the root's offset and the player still at
    // (-6, 0, 3), the right grip is at (-5.6, 1.1, 3.35) and the left one at (-5.6, 1.1, 3.18).
    gripR.transform().setLocalPosition({0, 0, 0.05f});
    auto& gripL = e.createObject("Grip L", &sword.transform());
    gripL.transform().setLocalPosition({0, 0, -0.12f});
    auto& swordIK = sword.addComponent<WeaponIKTargets>();
    swordIK.rightHandIK = &gripR.transform();
    swordIK.leftHandIK = &gripL.transform();
    weaponIK.rightWeaponRoot = &rightRoot.transform();
    s.player = &player.transform();
    s.playerAnimator = &animator;
    s.weaponIK = &weaponIK;

    auto& partner = e.createObject("Sparring Partner");
    partner.transform().setPosition({0, 0, 4});
    // Faces along positive x, away from the side the player comes from, so there is a turn to make
    // once the player is noticed.
    partner.transform().setRotation(Quaternion::euler(0, 90, 0));
    auto& zone = partner.addComponent<SphereCollider>();
    // The player's own radius of 0.4 adds to this, so the spheres meet at a distance of 2.9. The
    // paths are 1 apart in z, which puts the meeting at about x -2.7, some 1.5 s into the walk.
    // writeTopView() repeats the 2.5.
    zone.radius = 2.5f;
    zone.setTrigger(true);
    auto& turn = partner.addComponent<RotateToLayerTarget>();
    turn.useTrigger = true;
    turn.rotationSpeed = 180;
    s.partner = &partner.transform();
    s.turn = &turn;
    auto& voice = partner.addComponent<AudioSource>();
    auto& dialogue = partner.addComponent<RandomDialoguePlayer>();
    dialogue.audioSource = &voice;
    dialogue.dialogueClips = {AudioClip::create("\"Is that all you've got?\"", 1.2f),
                              AudioClip::create("\"Come on!\"", 0.8f), AudioClip::create("\"Too slow!\"", 0.9f)};
    // The pause between lines lies within these bounds; the note at 4.5 s quotes them, so keep the
    // two in step.
    dialogue.minDelay = 1.0f;
    dialogue.maxDelay = 2.0f;
    dialogue.autoPlayDuringFight = true;
    s.dialogue = &dialogue;
    s.voice = &voice;

    auto& crate = e.createObject("Crate");
    crate.transform().setPosition({3, 0.5f, -1});
    crate.addComponent<SphereCollider>().radius = 0.5f;
    auto& crateBody = crate.addComponent<Rigidbody>();
    // Nothing is built under the crate, so with gravity on it would fall from the moment the yard
    // loads.
    crateBody.setUseGravity(false);
    s.crate = &crateBody;
    s.teleporter = &crate.addComponent<RigidbodyTeleporter>();
    auto& pad = e.createObject("Teleport Pad");
    pad.transform().setPosition({6, 0.5f, 3});
    // The crate's heading is printed after the teleport and can be held against these 45 degrees.
    pad.transform().setRotation(Quaternion::euler(0, 45, 0));
    s.pad = &pad.transform();

    auto& postA = e.createObject("Post A");
    postA.transform().setPosition({-4, 3, 7});
    auto& postB = e.createObject("Post B");
    postB.transform().setPosition({5, 2.5f, 7});
    auto& wire = e.createObject("Wire").addComponent<WireGenerator>();
    // The midpoint between the posts: x (-4 + 5) / 2 = 0.5 and y (3 + 2.5) / 2 = 2.75. It is set
    // before the wire is generated because the mesh is local to this transform; moving it
    // afterwards would carry the wire off the posts.
    wire.transform().setPosition({0.5f, 2.75f, 7});
    wire.startPoint = &postA.transform();
    wire.endPoint = &postB.transform();
    wire.sag = 1.6f;
    wire.radius = 0.08f;
    // The level designer's editor command, run while the scene is built.
    wire.GenerateWire();
    s.wire = &wire;
    s.postA = &postA.transform();
    s.postB = &postB.transform();
}

// World positions of the wire mesh's ring centres, start to end.
std::vector<Vector3> wireCentres(const WireGenerator& wire) {
    std::vector<Vector3> out;
    const auto& mesh = wire.mesh();
    // Without a mesh the list is empty, so callers must cope with having no points.
    if (!mesh) return out;
    // The mesh is read as rings of R vertices one after another; with R = 8, ring 2 is vertices 16
    // to 23. Both segment counts must still be those the mesh was generated with, or the index
    // runs past the vertices.
    int R = wire.radialSegments;
    // Runs up to and including lengthSegments, since that many segments have one more ring than
    // their number.
    for (int i = 0; i <= wire.lengthSegments; ++i) {
        Vector3 c;
        for (int j = 0; j < R; ++j) c += mesh->vertices[static_cast<std::size_t>(i * R + j)];
        // The average is still in the wire's local space; the transform takes it to the world,
        // where the posts are.
        out.push_back(wire.transform().transformPoint(c / static_cast<float>(R)));
    }
    return out;
}

// Before Next loads the yard there is nothing of it to draw; the caption says so.
std::string yardCaption(const Shell& s, std::string caption) {
    // The hint is added when all three yard handles are empty; if even one is set, the yard has
    // been built and the caption stays as it was.
    if (!s.postA && !s.player && !s.wire) caption += "; the yard is not loaded (Next loads it)";
    return caption;
}

// Draws the yard from above out of whatever handles are set. Each part checks its own, so a run
// that ends in the menu still gives a picture, with its legend and caption.
void writeTopView(DemoRunner& run, const Shell& s, const std::string& path) {
    using Mark = LevelPicture::Entry::Mark;
    using Ink = LevelPicture::Ink;
    // The bottom leaves room for the label under the crate's old place.
    LevelPicture picture(-7, -2.6f, 8, 10, 40, yardCaption(s, "yard, top view (x right, z up)"));
    // Both fields start out equal and are written together around the teleport, so a plain
    // comparison tells whether it took place.
    const bool teleported = s.crateBefore != s.crateAfter;
    const int wire = picture.entry(Mark::Line, Ink::Orange, "generated wire", 3);
    const int post = picture.entry(Mark::Disc, Ink::Grey, "post");
    const int character = picture.entry(Mark::Disc, Ink::Blue, "character");
    const int facing = picture.entry(Mark::Line, Ink::Blue, "where a character faces", 2);
    const int walk = picture.entry(Mark::Line, Ink::ReddishPurple, "player's walk", 2);
    const int volume = picture.entry(Mark::Ring, Ink::SkyBlue, "partner's trigger volume", 1);
    const int pad = picture.entry(Mark::Outline, Ink::BluishGreen, "teleport pad", 2);
    const int teleport = picture.entry(Mark::Line, Ink::BluishGreen, "crate's teleport", 1);
    const int before = picture.entry(Mark::Outline, Ink::DarkGrey, "crate before the teleport", 2);
    const int crate = picture.entry(Mark::Box, Ink::DarkGrey, teleported ? "crate after the teleport" : "crate");
    if (s.wire) {
        std::vector<Vector2> pts;
        for (const Vector3& p : wireCentres(*s.wire)) pts.push_back({p.x, p.z});
        picture.polyline(wire, pts);
        // The middle ring of the wire carries the label; with 21 points that is index 10. The
        // check keeps an empty list from being indexed.
        if (!pts.empty()) picture.label(pts[pts.size() / 2], "generated wire");  // orange text is faint on white
    }
    for (const Ref<Transform>& p : {s.postA, s.postB}) {
        if (!p) continue;
        Vector3 at = p->position();
        picture.circle(post, {at.x, at.z}, 0.2f);
        picture.label({at.x, at.z}, p->gameObject().name());
    }
    // A single point makes no line, so a player who has not walked leaves no path.
    if (s.playerPath.size() > 1) {
        std::vector<Vector2> walked;
        for (const Vector3& p : s.playerPath) walked.push_back({p.x, p.z});
        picture.polyline(walk, walked);
    }
    if (s.partner) {
        Vector3 p = s.partner->position();
        // Repeats the trigger radius set in buildYard(); change the two together.
        picture.circle(volume, {p.x, p.z}, 2.5f);
        picture.label({p.x, p.z + 2.5f}, "trigger volume", Ink::Blue);
    }
    for (const Ref<Transform>& who : {s.player, s.partner}) {
        if (!who) continue;
        Vector3 p = who->position();
        Vector3 f = who->forward();
        picture.circle(character, {p.x, p.z}, 0.35f);
        // One unit along the forward vector seen from above, which is a full unit long for a
        // character standing upright.
        picture.line(facing, {p.x, p.z}, {p.x + f.x, p.z + f.z});
        picture.label({p.x, p.z}, who->gameObject().name());
    }
    if (s.pad) {
        Vector3 p = s.pad->position();
        // The pad is a bare transform without a size, so the 0.7 half-width exists in the drawing
        // alone.
        picture.rect(pad, {p.x - 0.7f, p.z - 0.7f}, {p.x + 0.7f, p.z + 0.7f});
        picture.label({p.x, p.z + 0.7f}, "Teleport Pad");
    }
    if (teleported) {
        const Vector2 b{s.crateBefore.x, s.crateBefore.z};
        // A square of half-width 0.5 around the old place, matching the radius of the crate's
        // collider.
        picture.rect(before, b - Vector2(0.5f, 0.5f), b + Vector2(0.5f, 0.5f));
        picture.line(teleport, b, {s.crateAfter.x, s.crateAfter.z});
        picture.label(b - Vector2(0, 0.5f), "crate before the teleport");
    }
    if (s.crate) {
        // Read from the body now, not from crateAfter, because the crate may have moved on after
        // the teleport.
        Vector3 p = s.crate->position();
        picture.rect(crate, {p.x - 0.5f, p.z - 0.5f}, {p.x + 0.5f, p.z + 0.5f});
    }
    picture.save(run, path);
}

// Draws the wire from the side with the straight line between the post tops, and measures how far
// the wire hangs below that line.
void writeSideView(DemoRunner& run, const Shell& s, const std::string& path) {
    using Mark = LevelPicture::Entry::Mark;
    using Ink = LevelPicture::Ink;
    LevelPicture picture(-6, -0.5f, 7, 4.5f, 50, yardCaption(s, "wire between the posts, side view (x right, y up)"));
    const int ground = picture.entry(Mark::Line, Ink::Grey, "ground", 1);
    const int post = picture.entry(Mark::Line, Ink::DarkGrey, "post", 6);
    const int chord = picture.entry(Mark::Line, Ink::LightGrey, "straight line between the post tops", 1);
    const int wire = picture.entry(Mark::Line, Ink::Orange, "generated wire (its mesh's ring centres)", 3);
    const int sag = picture.entry(Mark::Line, Ink::Vermillion, "sag below that line", 2);
    picture.line(ground, {-6, 0}, {7, 0});
    // Without both posts and the wire there is only the ground to draw.
    if (!s.postA || !s.postB || !s.wire) {
        picture.save(run, path);
        return;
    }
    Vector3 a = s.postA->position(), b = s.postB->position();
    picture.line(post, {a.x, 0}, {a.x, a.y});
    picture.line(post, {b.x, 0}, {b.x, b.y});
    picture.line(chord, {a.x, a.y}, {b.x, b.y});
    std::vector<Vector2> pts;
    // Starts above any height in the scene, so the first ring centre becomes the lowest one so
    // far.
    float lowest = 1e9f;
    Vector3 low;
    for (const Vector3& p : wireCentres(*s.wire)) {
        pts.push_back({p.x, p.y});
        if (p.y < lowest) {
            lowest = p.y;
            low = p;
        }
    }
    picture.polyline(wire, pts);
    // Height of the straight line right above the lowest ring. For posts at (-4, 3) and (5, 2.5)
    // and a lowest point at x 0.5 it is 3 - 0.5 * 4.5 / 9 = 2.75. The posts must differ in x, as
    // their distance is the divisor.
    const float over = a.y + (b.y - a.y) * (low.x - a.x) / (b.x - a.x);
    picture.line(sag, {low.x, over}, {low.x, low.y});
    // The figure is the gap at the lowest point; as the posts differ in height, the widest gap may
    // lie slightly to one side of it.
    picture.label({low.x, (over + low.y) / 2}, "sag " + TextFormat::fixed(over - low.y, 2) + " m below the chord",
                  Ink::Vermillion);
    picture.save(run, path);
}

}  // namespace

DemoLevel menuLevel() {
    DemoLevel level;
    level.name = "menu";
    level.description =
        "game shell: remembered quality level, frame-rate cap, music fades, outfits, then a yard with voice lines, "
        "hands on a sword's grips, a turn to face the player, a teleport and a generated wire";
    // The last scripted action is at 10.5 s, so the default run reaches all of them. The stretches
    // below depend on the same times: 1.02 to 1.94, for example, lies inside the one-second
    // fade-in asked for at 1.0 s.
    level.defaultSeconds = 11.0f;
    // Stretches between the lines of the script, a few hundred frames each.
    level.steadyPlay = {{"",
                         {{1.02f, 1.94f}, {3.52f, 3.93f}, {4.52f, 4.95f}, {5.47f, 5.87f}, {6.87f, 7.35f}, {8.02f, 8.95f},
                          {10.02f, 10.45f}},
                         ""}};
    level.topPicture = true;
    level.sidePicture = true;
    auto shell = std::make_shared<Shell>();
    level.setup = [shell](DemoRunner& run) {
        // The callbacks below hold this reference, not the pointer. Resetting the Shell by
        // assignment keeps its address, so the reference stays good.
        Shell& s = *shell;
        // The level is registered once, so a second run must not see the handles and samples of the first.
        s = Shell{};
        QualitySettings::setNames({"Performance", "Balanced", "Quality", "Super"});
        LayerMask::setLayerName(kPlayerLayer, "Player");
        // Seeded before a scene is built, so that draws from this generator repeat from one run to
        // the next.
        Random::initState(2024);
        // Looked up before the menu is loaded, so the line tells what an earlier run left behind
        // and not what this run's quality manager may store.
        if (Preferences::hasKey("QualityLevel")) {
            run.note("stored quality level " + std::to_string(Preferences::getInt("QualityLevel", -1)) +
                     " found in " + Preferences::filePath().string());
        } else {
            run.note("first run: no stored quality level; device memory is " +
                     std::to_string(SystemInfo::systemMemorySize()) + " MB");
        }
        // The engine keeps the build list: it holds the shell, which a test's level may drop first.
        SceneManager::setBuildList({
            {"menu", [shell](Engine& e) { buildMenu(e, *shell); }},
            {"yard", [shell](Engine& e) { buildYard(e, *shell); }},
        });
        SceneManager::loadScene("menu");
        run.note("scene '" + SceneManager::activeSceneName() + "' loaded (build index " +
                 std::to_string(SceneManager::activeSceneBuildIndex()) + ")");
        // The manager is created by the menu's builder, so it can be asked only after the scene is
        // loaded.
        if (QualityManager::Instance)
            run.note("quality in force: " + QualityManager::Instance->GetCurrentQualityName() + " (level " +
                     std::to_string(QualityManager::Instance->GetCurrentQuality()) + ")");

        run.watchValue([] { return std::to_string(Application::targetFrameRate()); },
                       [](const std::string& v) { return "target frame rate now " + v; }, true);
        // A watcher returns a line to log, or nothing. Its memory sits behind a shared pointer
        // because a lambda that is not mutable cannot change its own captures. Starting at -1
        // makes the first outfit, index 0, count as a change.
        run.watch([&s, last = std::make_shared<int>(-1)]() -> std::optional<std::string> {
            if (!s.outfits || s.outfits->GetCurrentOutfit() == *last) return std::nullopt;
            *last = s.outfits->GetCurrentOutfit();
            // Relies on the manager keeping its current index within the list, even after the
            // press with index 7 further down.
            const Ref<GameObject>& shown = s.outfits->outfits[static_cast<std::size_t>(*last)];
            if (!shown) return std::nullopt;
            return "outfit shown: " + shown->name();
        });
        run.watch([&s, last = std::make_shared<std::string>()]() -> std::optional<std::string> {
            if (!s.musicSource || !s.music) return std::nullopt;
            float v = s.musicSource->volume;
            // A source that is not playing is stopped whatever its volume; a playing one at 0.8 or
            // more is at full volume, and one at 0.5 is fading.
            std::string state = !s.musicSource->isPlaying() ? "stopped"
                                : v >= s.music->masterVolume ? "at full volume"
                                                              : "fading";
            if (state == *last) return std::nullopt;
            bool first = last->empty();
            *last = state;
            // The silence before the first request is remembered but not reported, so the first
            // music line is about the fade-in.
            if (first && state == "stopped") return std::nullopt;
            return "music " + state + " (volume " + TextFormat::fixed(v, 2) + ")";
        });
        // Menu.
        run.at(0.5f, [&s, &run] {
            if (!s.dropdown) return;
            run.note("player picks \"90 FPS\" in the dropdown");
            // The value is the position in the list, not a frame rate; 2 is the third entry.
            s.dropdown->setValue(2);
        });
        run.at(1.0f, [&s, &run] {
            if (s.fpsText && s.displayText)
                run.note("menu music requested; fps label reads \"" + s.fpsText->text + "\" (the measured rate of " +
                         TextFormat::fixed(run.options().dt * 1000.0f, 1) +
                         " ms frames: the headless loop stores the target, it does not keep it), display \"" +
                         s.displayText->text + "\"");
            if (s.music) s.music->PlayAudioByIndex(0);
        });
        run.at(2.2f, [&s, &run] {
            if (!s.outfits) return;
            run.note("outfit button 2 pressed");
            // Buttons are numbered from 1 and outfits from 0, so button 2 selects index 1.
            s.outfits->SelectOutfit(1);
        });
        run.at(2.6f, [&s, &run] {
            if (!s.outfits) return;
            run.note("outfit button 8 pressed (there are three outfits)");
            // Out of range on purpose, as the note says. The outfit watcher logs a line only if
            // the current index changes.
            s.outfits->SelectOutfit(7);
        });
        run.at(3.0f, [&s, &run] {
            if (!s.outfits) return;
            run.note("outfit button 3 pressed");
            s.outfits->SelectOutfit(2);
        });
        run.at(3.2f, [&s, &run] {
            if (!s.dropdown) return;
            run.note("player picks \"Unlimited\"");
            s.dropdown->setValue(3);
        });
        run.at(3.5f, [&s, &run] {
            if (!s.music) return;
            run.note("Play pressed: music fades out");
            // The fade takes 0.5 s and so ends at about 4.0 s, before Next is pressed at 4.2 s.
            s.music->FadeOutAudio();
        });
        run.at(4.2f, [&s, &run] {
            if (!s.loader) return;
            run.note("Next pressed");
            s.loader->LoadNextScene();
        });
        // Yard.
        run.at(4.3f, [&s, &run] {
            // A tenth of a second after Next, so the new scene has had frames in which to load; if
            // it is not the active one, nothing is reported.
            if (SceneManager::activeSceneName() != "yard") return;
            if (QualityManager::Instance)
                run.note("scene '" + SceneManager::activeSceneName() + "' (build index " +
                     std::to_string(SceneManager::activeSceneBuildIndex()) + "); quality still " +
                         QualityManager::Instance->GetCurrentQualityName() + "; yard copy of the quality manager " +
                         (run.engine().find("Quality (yard copy)") ? "kept" : "removed"));
            // Three entries of the triangle list make one triangle, hence the division in the
            // note.
            if (s.wire && s.wire->mesh())
                run.note("wire generated: " + std::to_string(s.wire->mesh()->vertices.size()) + " vertices, " +
                     std::to_string(s.wire->mesh()->triangles.size() / 3) + " triangles");
        });
        run.watch([&s, seen = std::make_shared<std::size_t>(0)]() -> std::optional<std::string> {
            // Before the yard exists there is no voice to ask. A count that differs from the
            // remembered one means at least one line has been spoken, so back() has an element; if
            // several began between two checks, the last is the one named.
            if (!s.voice || s.voice->oneShotCount() == *seen) return std::nullopt;
            *seen = s.voice->oneShotCount();
            return "Sparring Partner says " + s.voice->oneShots().back().clip->name;
        });
        run.at(4.5f, [&s, &run] {
            // The note speaks of both the voice and the sword, so it is skipped when neither is
            // there; after that each is started on its own.
            if (!s.dialogue && !s.weaponIK) return;
            run.note("fight begins: voice lines every 1 to 2 s; the player draws the sword");
            if (s.dialogue) s.dialogue->StartRandomDialogueLoop();
            if (s.weaponIK) s.weaponIK->RefreshWeaponIK();
        });
        run.watch([&s, last = std::make_shared<std::string>()]() -> std::optional<std::string> {
            if (!s.playerAnimator) return std::nullopt;
            const Animator& a = *s.playerAnimator;
            // The right hand's weight decides for both hands, although the line gives the left
            // hand's position too.
            std::string state = a.getIKPositionWeight(AvatarIKGoal::RightHand) > 0 ? "on" : "off";
            if (state == *last) return std::nullopt;
            bool first = last->empty();
            *last = state;
            // Empty hands at the start are not news; "off" is reported only after the hands have
            // been on the grips.
            if (first && state == "off") return std::nullopt;
            if (state == "off") return std::string("hand IK weights 0: hands free");
            return "hands on the sword's grips: right " + TextFormat::vector(a.getIKPosition(AvatarIKGoal::RightHand)) +
                   ", left " + TextFormat::vector(a.getIKPosition(AvatarIKGoal::LeftHand));
        });
        // The player walks toward the partner from 5 s to 7 s.
        run.everyFrame([&s, &run] {
            if (!s.player) return;
            float t = run.now();
            // Scaled by the frame length, so the distance does not depend on it: at 0.01 s a
            // frame, 200 steps of 0.022 make 4.4. The window leaves out 5.0 and includes 7.0.
            if (t > 5.0f && t <= 7.0f) s.player->translate({2.2f * run.options().dt, 0, 0});
            // The path is only drawn: without a top view nothing is kept.
            if (run.options().svgPath.empty()) return;
            // The first position is kept at once and later ones after more than 0.25 of movement,
            // so the drawn path can end up to that much short of the player.
            if (s.playerPath.empty() || Vector3::distance(s.playerPath.back(), s.player->position()) > 0.25f)
                s.playerPath.push_back(s.player->position());
        });
        run.at(5.0f, [&run] { run.note("the player walks toward the Sparring Partner"); });
        // A turn is reported when it starts and once it settles (the heading holds for a tenth of a second,
        // whatever the frame length).
        struct TurnWatch {
            // seen says that a heading has been stored to compare with; moving says that a turn
            // has been reported and has not settled yet.
            bool seen = false, moving = false;
            // The last stored heading, and the time at which it was stored.
            float heading = 0, since = 0;
        };
        // The first call just stores the heading, for example 90. The first change logs the start
        // of the turn, further changes push the time forward, and 0.1 s without one logs the end.
        // The trigger is not watched itself: the start of the turn stands for the player's entry.
        run.watch([&s, &run, w = std::make_shared<TurnWatch>()]() -> std::optional<std::string> {
            if (!s.partner) return std::nullopt;
            const float h = s.partner->eulerAngles().y;
            // Compares along the shorter way round, so going from 359.9 to 0.1 is a change of 0.2
            // and not of 359.8; the tolerance ignores rounding noise.
            const bool changed = w->seen && std::abs(Mathf::deltaAngle(w->heading, h)) > 1e-3f;
            // Saved before the stored heading is overwritten, because the log line names the
            // heading the turn began from.
            const float before = w->heading;
            const bool first = !w->seen;
            if (first || changed) {
                w->heading = h;
                w->since = run.now();
            }
            w->seen = true;
            if (changed && !w->moving) {
                w->moving = true;
                return "player entered the trigger: Sparring Partner turns from heading " + TextFormat::fixed(before, 0);
            }
            if (first || !w->moving || run.now() - w->since < 0.1f) return std::nullopt;
            w->moving = false;
            return "Sparring Partner faces the player (heading " + heading(*s.partner) + ")";
        });
        run.at(7.5f, [&s, &run] {
            if (!s.weaponIK) return;
            run.note("the player holsters the sword");
            s.weaponIK->ClearWeaponIK();
        });
        run.at(8.0f, [&s, &run] {
            if (!s.crate) return;
            // The crate slides from x 3 for one second before the teleport; without drag that
            // takes it to 4.5. Any motion that remains shows up in the velocity printed
            // afterwards.
            s.crate->setVelocity({1.5f, 0, 0});
            s.crate->setAngularVelocity({0, 3, 0});
            run.note("crate pushed: sliding at " + TextFormat::vector(s.crate->velocity()));
        });
        run.at(9.0f, [&s, &run] {
            if (!s.crate || !s.teleporter) return;
            // The two readings must enclose the call directly: the log line and the top view are
            // both made from them.
            s.crateBefore = s.crate->position();
            s.teleporter->TeleportTo(s.pad);
            s.crateAfter = s.crate->position();
            run.note("crate teleported from " + TextFormat::vector(s.crateBefore) + " to the pad " +
                     TextFormat::vector(s.crateAfter) + ", heading " + heading(s.crate->transform()) +
                     ", velocity " + TextFormat::vector(s.crate->velocity()));
        });
        run.at(9.6f, [&s, &run] {
            if (!s.dialogue) return;
            run.note("fight ends: voice lines stop");
            s.dialogue->StopRandomDialogueLoop();
        });
        run.at(10.0f, [&s, &run] {
            if (!s.loader) return;
            run.note("Next pressed on the last scene");
            // The build list holds two scenes and the yard is the second, so this asks for a
            // successor that does not exist.
            s.loader->LoadNextScene();
        });
        run.at(10.5f, [&s, &run] {
            if (!s.loader) return;
            run.note("Quit pressed");
            s.loader->QuitGame();
            // Read back right after the call, so the log shows whether the request was recorded.
            run.note(std::string("application quit requested: ") + (Application::quitRequested() ? "yes" : "no"));
        });
        return true;
    };
    level.finish = [shell](DemoRunner& run) {
        // Each view is written only if its own path was given, so one can be had without the
        // other.
        if (!run.options().svgPath.empty()) writeTopView(run, *shell, run.options().svgPath);
        if (!run.options().sideSvgPath.empty()) writeSideView(run, *shell, run.options().sideSvgPath);
    };
    return level;
}
