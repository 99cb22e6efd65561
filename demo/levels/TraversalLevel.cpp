// The traversal level: a player with the aimed grapple, an aim camera behind it, ledges and points on the
// grapple layer (boxes, a non-convex wall mesh, a marked post) and a reticle.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ExtraScript/Grappling/EdgeGrappleFinder.h"
#include "ExtraScript/Grappling/Grappable.h"
#include "ExtraScript/Grappling/GrappleRecticleUI.h"
#include "LevelPicture.h"
#include "PathRecorder.h"
#include "levels/Levels.h"
#include "levels/RopeCourse.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/ScreenRect.h"

DemoLevel traversalLevel();

namespace {

using namespace platform;

constexpr int kGrappleLayer = 8;
const Vector3 kCameraOffset{0.0f, 2.6f, -4.0f};  // behind and above the player's root
// The aim and grapple lines are recorded as debug lines during the run, told apart by these colours.
const Color kAimColor{0.9f, 0.6f, 0.1f, 1};
const Color kGrappleLineColor{0.1f, 0.7f, 0.2f, 1};
constexpr float kCourseStart = 7.0f;  // the rope course follows the grapples

/// The player's parts the script and the pictures need; any of them may be gone by the time a step reads it.
struct TraversalPlayer {
    Ref<GameObject> root;
    Ref<GrappleAuto> grapple;
    Ref<Animator> animator;
    Ref<Transform> aimRig;
    Ref<Camera> camera;
    Ref<LineRenderer> line;
    Ref<ScreenRect> reticle;
};

/// What the level keeps for its timeline and pictures.
struct TraversalState {
    TraversalPlayer player;
    Vector3 aimPoint;
    PathRecorder path;  // the player, for the pictures
    struct GrappleBox {
        std::string name;
        Vector3 centre, size;
        bool marked;  // a post marked grappleable, not a ledge
    };
    struct GrappleWall {
        std::string name;
        Vector3 a, b;  // the mesh's two bottom corners
    };
    std::vector<GrappleBox> boxes;
    std::vector<GrappleWall> walls;
    bool ropes = false;  // the rope course follows the grapples
    bool cancelled = false;  // the cancel variant
    std::optional<Vector3> cancelAt;  // where the player was when V was pressed
};

std::string vec(const Vector3& v) { return TextFormat::vector(v); }

std::shared_ptr<AnimatorController> grappleController() {
    auto c = std::make_shared<AnimatorController>();
    c->addInt("GrappleVariant").addTrigger("FireGrapple").addTrigger("GrappleAttached").addTrigger("GrappleCancel");
    c->addLayer("Base", true);
    c->addState("Idle", 1.0f, true);
    // The shoot clip releases the line early and attaches at its end, unless the line got there first.
    c->addState("Shoot", 0.5f, false).addEvent("Shoot", 0.2f, "Animation_OnGrappleFired");
    c->addEvent("Shoot", 1.0f, "Animation_OnGrappleAttached");
    // The pull clip ends a pull that takes too long.
    c->addState("Pull", 3.0f, false).addEvent("Pull", 1.0f, "Animation_OnGrapplePullComplete");
    c->setNext("Pull", "Idle", 0.1f);
    c->addTransition("", "Shoot", "FireGrapple", 0.05f);
    c->addTransition("Shoot", "Pull", "GrappleAttached", 0.05f);
    c->addTransition("", "Idle", "GrappleCancel", 0.1f);
    return c;
}

/// The player: root with a capsule, the animated model carrying the grapple and its hand point, the aim camera
/// on a rig behind it, the grapple line and the reticle.
TraversalPlayer buildTraversalPlayer(Engine& engine, const Vector3& start, float startYaw) {
    TraversalPlayer p;
    auto& root = engine.createObject("Player");
    p.root = root;
    root.setTag("Player");
    root.transform().setPosition(start);
    root.transform().setRotation(Quaternion::euler(0, startYaw, 0));
    auto& capsule = root.addComponent<CharacterController>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};

    auto& model = engine.createObject("PlayerModel", &root.transform());
    auto& animator = model.addComponent<Animator>();
    animator.controller = grappleController();
    p.animator = animator;
    auto& hand = engine.createObject("RightHand", &model.transform());
    hand.transform().setLocalPosition({0.3f, 1.4f, 0.3f});

    auto& rig = engine.createObject("AimRig");
    rig.transform().setPosition(start + kCameraOffset);
    rig.setTag("MainCamera");
    p.aimRig = rig.transform();
    auto& camera = rig.addComponent<Camera>();
    p.camera = camera;

    auto& lineObject = engine.createObject("GrappleLine");
    auto& line = lineObject.addComponent<LineRenderer>();
    line.startWidth = 0.05f;
    line.endWidth = 0.03f;
    p.line = line;

    auto& grapple = model.addComponent<GrappleAuto>();
    grapple.aimCamera = camera;
    grapple.playerRoot = root.transform();
    grapple.rope = line;
    grapple.animator = animator;
    grapple.ropeStartTransform = hand.transform();
    grapple.grappleMask = LayerMask::of(kGrappleLayer);
    p.grapple = grapple;

    auto& reticleObject = engine.createObject("Reticle");
    auto& reticle = reticleObject.addComponent<ScreenRect>();
    reticle.size = {32, 32};
    p.reticle = reticle;
    auto& follow = engine.createObject("ReticleFollow").addComponent<GrappleReticleSimpleFollow>();
    follow.source = grapple;
    follow.reticle = reticle;
    return p;
}

void addBox(TraversalState& s, Engine& engine, const std::string& name, const Vector3& at, const Vector3& size,
            int layer, bool marked = false) {
    auto& go = engine.createObject(name);
    go.setLayer(layer);
    go.transform().setPosition(at);
    go.addComponent<BoxCollider>().size = size;
    if (marked) go.addComponent<Grappleable>();
    if (layer == kGrappleLayer) s.boxes.push_back({name, at, size, marked});
}

/// Ground, a high ledge, a marked post across the gap, and a wall of triangles at the far end.
void buildGrapplePoints(TraversalState& s, Engine& engine) {
    addBox(s, engine, "Ground", {0, -0.5f, 20}, {30, 1, 70}, 0);
    addBox(s, engine, "LedgeHigh", {0, 7, 18}, {4, 1, 2}, kGrappleLayer);
    addBox(s, engine, "GrapplePost", {-9, 10, 30}, {1, 1, 1}, kGrappleLayer, true);

    auto& wall = engine.createObject("WallMesh");
    wall.setLayer(kGrappleLayer);
    wall.transform().setPosition({0, 0, 42});
    auto& mesh = wall.addComponent<MeshCollider>();
    // One face toward the level (-z), 12 wide and 14 high, as two triangles.
    mesh.setMesh({{-6, 0, 0}, {6, 0, 0}, {6, 14, 0}, {-6, 14, 0}}, {0, 2, 1, 0, 3, 2});
    s.walls.push_back({wall.name(), {-6, 0, 42}, {6, 0, 42}});
}

/// Points the aim camera from behind the player at `point`, as the player's stick would (not without both).
void aimAt(TraversalState& s, const Vector3& point) {
    s.aimPoint = point;
    Transform* rig = s.player.aimRig.get();
    GameObject* root = s.player.root.get();
    if (!rig || !root) return;
    rig->setPosition(root->transform().position() + kCameraOffset);
    rig->setRotation(Quaternion::lookRotation(point - rig->position()));
}

std::string nameOf(const Ref<Collider>& c) { return c ? c->gameObject().name() : std::string(); }

/// Records a line when `value` changes from what it was after the last frame (it starts empty); `describe`
/// may leave a change unreported.
void watchChanges(DemoRunner& run, std::function<std::string()> value,
                  std::function<std::optional<std::string>(const std::string&)> describe) {
    auto last = std::make_shared<std::string>();
    run.watch([value = std::move(value), describe = std::move(describe), last]() -> std::optional<std::string> {
        std::string v = value();
        if (v == *last) return std::nullopt;
        *last = v;
        return describe(v);
    });
}

std::string yawOf(const Transform& t) { return TextFormat::fixed(t.eulerAngles().y, 0); }

/// "key G (player faces yaw N)", or without the yaw once the player is gone.
std::string keyNote(const char* key, const Ref<GameObject>& root) {
    return std::string("key ") + key + (root ? " (player faces yaw " + yawOf(root->transform()) + ")" : "");
}

// Each watch reads nothing once what it watches is gone; a lost object's last line stands.
void watchTimeline(DemoRunner& run, TraversalState& s) {
    const Ref<GrappleAuto> g = s.player.grapple;
    const Ref<GameObject> root = s.player.root;
    watchChanges(
        run, [g] { return g ? nameOf(g->HoverCollider()) : std::string(); },
        [g](const std::string& name) -> std::optional<std::string> {
            if (name.empty()) return "hover point: none";
            if (!g) return std::nullopt;
            return "hover point: " + name + " at " + vec(g->HoverPoint());
        });
    const Ref<ScreenRect> reticle = s.player.reticle;
    watchChanges(
        run, [reticle] { return std::string(reticle && reticle->gameObject().activeSelf() ? "on" : "off"); },
        [reticle](const std::string& v) -> std::optional<std::string> {
            if (v == "off") return "reticle hidden";
            if (!reticle) return std::nullopt;
            return "reticle shown at (" + TextFormat::fixed(reticle->position.x, 0) + ", " +
                   TextFormat::fixed(reticle->position.y, 0) + ")";
        });
    const Ref<Animator> anim = s.player.animator;
    // The variant written at the request, with the facing before the turn; the fire classifies it again.
    auto requested = std::make_shared<int>(-1);
    watchChanges(
        run, [anim] { return anim ? anim->currentStateName() : std::string(); },
        [anim, requested](const std::string& st) -> std::optional<std::string> {
            if (!anim) return std::nullopt;
            const int variant = anim->getInteger("GrappleVariant");
            const std::string why =
                st == "Shoot" && *requested >= 0 && variant != *requested
                    ? ", classified again at the fire with the player turned toward the target; " +
                          std::to_string(*requested) + " at the request"
                    : "";
            return "animator plays " + st + " (GrappleVariant " + std::to_string(variant) + why + ")";
        });

    // Line growth in quarters of the way from the hand to the point, while it grows.
    const Ref<LineRenderer> line = s.player.line;
    watchChanges(
        run,
        [g, line] {
            if (!g || !line || !line->enabled() || line->positionCount() < 2 || g->IsGrappling()) return std::string();
            const Vector3 a = line->getPosition(0), b = line->getPosition(line->positionCount() - 1);
            const float total = Vector3::distance(a, g->CurrentTarget());
            const float part = total > 0 ? Vector3::distance(a, b) / total : 1.0f;
            return std::to_string(static_cast<int>(std::floor(part * 4 + 1e-3f)) * 25);
        },
        [](const std::string& pct) -> std::optional<std::string> {
            if (pct.empty()) return std::nullopt;
            return "line grown " + pct + "% of the way";
        });
    watchChanges(
        run,
        [g, root] {
            if (!g || !root || !g->IsGrappling()) return std::string();
            const Vector3 at = root->transform().position();
            return std::to_string(static_cast<int>(Vector3::distance(at, g->CurrentTarget()) / 4) * 4 + 4);
        },
        [](const std::string& m) -> std::optional<std::string> {
            if (m.empty()) return std::nullopt;
            return "pulling: under " + m + " m to go";
        });

    // The grapple raises these itself, so it is alive whenever one runs.
    GrappleAuto& grapple = *g;
    const Ref<Camera> cam = s.player.camera;
    grapple.OnGrappleStart.addListener([&run, g, cam, anim, requested] {
        if (anim) *requested = anim->getInteger("GrappleVariant");
        if (cam) DebugDraw::line(cam->transform().position(), g->CurrentTarget(), kAimColor);
        run.note("target locked at " + vec(g->CurrentTarget()) + "; player turns toward it");
    });
    grapple.OnGrappleFired.addListener([&run, root] {
        run.note(root ? "fire: player faces yaw " + yawOf(root->transform()) + "; hand aimed, line starts growing"
                      : std::string("fire: hand aimed, line starts growing"));
    });
    // A stop raised once the grapple had already stopped comes from the end of the Pull clip.
    auto stopped = std::make_shared<bool>(true);
    grapple.OnGrappleAttached.addListener([&run, g, line, stopped] {
        *stopped = false;
        if (line)
            for (int i = 1; i < line->positionCount(); ++i)
                DebugDraw::line(line->getPosition(i - 1), line->getPosition(i), kGrappleLineColor);
        run.note("line attached at " + vec(g->CurrentTarget()) + ": pull starts");
    });
    grapple.OnGrappleFail.addListener([&run] { run.note("grapple request failed"); });
    grapple.OnGrappleStop.addListener([&run, root, anim, stopped] {
        const bool again = *stopped && anim && anim->currentStateName() == "Pull";
        *stopped = true;
        const std::string what =
            again ? "grapple stopped again, by the end of the Pull clip (the pull had already ended)" : "grapple stopped";
        run.note(root ? what + "; player at " + vec(root->transform().position()) : what);
    });
}

/// Top-down (x right, z up the picture) or side (z right, y up) picture of the level and the run.
void writePicture(DemoRunner& run, const TraversalState& s, const std::string& file, bool side) {
    auto flat = [side](const Vector3& v) { return side ? Vector2(v.z, v.y) : Vector2(v.x, v.z); };
    using Mark = LevelPicture::Entry::Mark;
    using Ink = LevelPicture::Ink;
    const std::string variant = s.cancelled ? ", variant cancel" : "";
    LevelPicture picture(side ? -10.0f : -16.0f, side ? -2.0f : -8.0f, side ? 46.0f : 16.0f, side ? 18.0f : 46.0f,
                         16.0f,
                         "traversal" + variant + (side ? ", side view (z right, y up)" : ", top view (x right, z up)"));
    const int ground = side ? picture.entry(Mark::Line, Ink::Grey, "ground", 2) : -1;
    const int ledge = picture.entry(Mark::Box, Ink::Blue, "grapple ledge");
    const int post = picture.entry(Mark::Box, Ink::SkyBlue, "grapple post (marked grappleable)");
    const int wall =
        picture.entry(Mark::Line, Ink::Blue, side ? "grapple wall (mesh), seen edge on" : "grapple wall (mesh)", 3);
    const int aim = picture.entry(Mark::Line, Ink::Orange, "aim line, camera to target, when locked", 2);
    const int drawn = picture.entry(Mark::Line, Ink::BluishGreen, "grapple line as drawn at the attach", 2);
    const int path = picture.entry(Mark::Line, Ink::Vermillion, "player's path", 2);
    const int start = picture.entry(Mark::Disc, Ink::Vermillion, "player's start");
    const int cancel = picture.entry(Mark::Ring, Ink::Black, "player when V cancelled the pull", 2);
    const int last = picture.entry(Mark::Box, Ink::Black, "player at the end");
    if (side) picture.line(ground, {-10, 0}, {46, 0});
    // Each named as the timeline names it.
    for (const auto& box : s.boxes) {
        Vector3 h = box.size * 0.5f;
        picture.rect(box.marked ? post : ledge, flat(box.centre - h), flat(box.centre + h));
        picture.label(flat(box.centre), box.name);
    }
    for (const auto& w : s.walls) {
        const Vector2 a = flat(w.a), b = side ? flat(w.a + Vector3(0, 14, 0)) : flat(w.b);
        picture.line(wall, a, b);
        picture.label((a + b) * 0.5f, w.name);
    }
    // Aim lines and drawn grapple lines were recorded as debug lines during the run.
    for (const auto& shape : DebugDraw::shapes())
        if (shape.kind == DebugShape::Kind::Line)
            picture.line(shape.color == kAimColor ? aim : drawn, flat(shape.a), flat(shape.b));
    // The course keeps its own walks and rides (drawn in the top view); this path ends where it begins.
    std::vector<Vector2> trail;
    for (const Vector3& p : s.path.points()) trail.push_back(flat(p));
    picture.polyline(path, trail);
    if (!trail.empty()) {
        picture.circle(start, trail.front(), 0.4f);
    } else if (const GameObject* root = s.player.root.get()) {
        picture.circle(start, flat(root->transform().position()), 0.4f);  // before the first frame
    }
    if (s.cancelled) {
        if (s.cancelAt) picture.circle(cancel, flat(*s.cancelAt), 0.5f);
        if (const GameObject* root = s.player.root.get()) {
            const Vector2 end = flat(root->transform().position());
            picture.rect(last, end - Vector2(0.3f, 0.3f), end + Vector2(0.3f, 0.3f));
        }
    }
    if (!side && s.ropes) drawRopeCourse(run, picture);
    picture.save(run, file);
}

}  // namespace

DemoLevel traversalLevel() {
    DemoLevel level;
    level.name = "traversal";
    level.description = "aim at ledges and points, grapple up to a ledge and across to a wall, then ride two spline ropes";
    level.defaultSeconds = 16.5f;
    // Stretches between the lines of the script, a few hundred frames each.
    level.steadyPlay = {
        {"", {{4.77f, 6.61f}, {9.03f, 9.74f}, {9.80f, 10.49f}, {10.55f, 11.16f}, {12.42f, 13.16f}, {15.22f, 16.16f}}, ""},
        {"cancel", {{2.17f, 4.24f}, {8.57f, 16.4f}}, ""}};
    level.topPicture = true;
    level.sidePicture = true;
    level.variants = {"cancel"};
    auto state = std::make_shared<TraversalState>();
    level.setup = [state](DemoRunner& run) {
        const std::string& variant = run.options().variant;
        if (!variant.empty() && variant != "cancel") return false;
        *state = TraversalState{};
        const bool pictures = !run.options().svgPath.empty() || !run.options().sideSvgPath.empty();
        state->path = PathRecorder(pictures);
        Engine& engine = run.engine();
        buildGrapplePoints(*state, engine);
        state->player = buildTraversalPlayer(engine, {0, 0, 0}, 90.0f);
        TraversalState* s = state.get();
        aimAt(*s, {-9, 10, 30});
        watchTimeline(run, *s);
        if (pictures) {
            DebugDraw::setEnabled(true);
            DebugDraw::setKeepHistory(true);
        }
        run.everyFrame([s, &run] {
            // The aim rig follows the player and keeps looking where the script aims.
            aimAt(*s, s->aimPoint);
            // From its start the rope course records the player itself.
            if (s->ropes && run.now() >= kCourseStart) return;
            if (GameObject* root = s->player.root.get()) s->path.add(root->transform().position());
        });
        run.note(std::string("traversal level built") + (variant.empty() ? "" : " (variant " + variant + ")"));

        run.at(0.5f, [s, &run] {
            run.note("aim moves to the high ledge");
            aimAt(*s, {0, 7, 17});
        });
        run.at(1.0f, [s, &run] {
            run.note(keyNote("G", s->player.root));
            Input::tapKey("G");
        });
        if (variant == "cancel") {
            s->cancelled = true;
            run.at(1.8f, [s, &run] {
                if (const GameObject* root = s->player.root.get()) s->cancelAt = root->transform().position();
                run.note("key V (mid-pull)");
                Input::tapKey("V");
            });
            return true;
        }
        run.at(2.8f, [s, &run] {
            run.note("aim moves to the wall");
            aimAt(*s, {0, 9, 42});
        });
        run.at(3.2f, [s, &run] {
            run.note(keyNote("G", s->player.root));
            Input::tapKey("G");
        });
        // Then down to the rope course at the west end of the level.
        s->ropes = true;
        addRopeCourse(run, *s->player.root, {-14, 0, 20}, kCourseStart);  // built just above, still there
        return true;
    };
    level.keptPathPoints = [state](DemoRunner& run) { return state->path.size() + ropeCoursePathPoints(run); };
    level.finish = [state](DemoRunner& run) {
        if (!run.options().svgPath.empty()) writePicture(run, *state, run.options().svgPath, false);
        if (!run.options().sideSvgPath.empty()) writePicture(run, *state, run.options().sideSvgPath, true);
        DebugDraw::setKeepHistory(false);
        DebugDraw::setEnabled(false);
    };
    return level;
}
