/*
 * Builds two spline ropes on a floor of their own, scripts a player through riding them, and draws
 * what happened. Setup creates the scene at once but only schedules the rest, so the steps and
 * per-frame callbacks share state through shared pointers: two slots for the rider's parts, filled
 * when the course starts, and one record of ropes, rides and walks. The watch turns the
 * controller's state into timeline lines and adds an entry to the record at each mount and
 * dismount, while a second callback adds the path points. A component on the floor keeps that
 * record, which is how the point count and the picture find it later.
 */
#include "levels/RopeCourse.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PathRecorder.h"
#include "ExtraScript/RopeController.h"
#include "ExtraScript/SplineRope.h"
#include "platform/core/Engine.h"
#include "platform/core/TextFormat.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/template/MovementController.h"

using platform::Input;
using platform::Ref;
using platform::TextFormat;
using platform::Vector2;
using platform::Vector3;

namespace {

// What the picture needs after the run: the ropes, their volumes and the path ridden on each.
struct CourseRecord {
    std::vector<Ref<SplineRope>> ropes;
    std::vector<Ref<platform::BoxCollider>> volumes;
    // Handed to each PathRecorder as it is made; the per-frame recording also stops early when it
    // is false.
    bool recordPaths = false;  // only for a picture
    std::vector<PathRecorder> paths;  // one per mount
    std::vector<Vector3> mounts;
    std::vector<Vector3> dismounts;
    std::vector<PathRecorder> walks;  // one per stretch of walking: a new one after each ride
    // Whether the last recorded frame was a ride; the change from true to false is what starts a
    // new walk.
    bool riding = false;
};

// Keeps the record with the level's objects, so the picture of a run finds the record of that run.
struct CourseRecordHolder : platform::Component {
    std::shared_ptr<CourseRecord> record;
    bool receivesCallbacks() const override { return false; }
};

std::string fmt2(float v) { return TextFormat::fixed(v, 2); }

std::string vec2(const Vector3& v) { return "(" + fmt2(v.x) + ", " + fmt2(v.y) + ", " + fmt2(v.z) + ")"; }

// Drops the height, so the picture's second axis is the world's z.
Vector2 top(const Vector3& p) { return {p.x, p.z}; }

// The points and the volume are given relative to `origin`, since the control points are children
// of the rope object placed there. The rope and its volume are also entered in the record, which
// the picture reads after the run.
SplineRope& addRope(platform::Engine& engine, const char* name, const Vector3& origin,
                    const std::vector<Vector3>& points, const Vector3& volumeCenter, const Vector3& volumeSize,
                    CourseRecord& record) {
    auto& go = engine.createObject(name);
    go.transform().setPosition(origin);
    auto& volume = go.addComponent<platform::BoxCollider>();
    volume.center = volumeCenter;
    volume.size = volumeSize;
    auto& line = go.addComponent<platform::LineRenderer>();
    auto& rope = go.addComponent<SplineRope>();
    rope.lineRenderer = &line;
    std::vector<Ref<platform::Transform>> entries;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Named after the rope and its index, such as RopeA_CP0. The order of creation is the
        // order of the points along the rope.
        auto& cp = engine.createObject(std::string(name) + "_CP" + std::to_string(i), &go.transform());
        cp.transform().setLocalPosition(points[i]);
        entries.emplace_back(cp.transform());
    }
    rope.controlPointTransforms = std::move(entries);
    record.ropes.emplace_back(rope);
    record.volumes.emplace_back(volume);
    return rope;
}

}  // namespace

// Returns before any step has run, so the callbacks hold shared pointers and Refs rather than
// locals. They also capture `run` by reference, so it must outlive them.
float addRopeCourse(DemoRunner& run, platform::GameObject& player, const Vector3& origin, float startTime) {
    platform::Engine& engine = run.engine();
    auto record = std::make_shared<CourseRecord>();
    record->recordPaths = !run.options().svgPath.empty();

    // A floor of the course's own, so a dismount lands wherever the course is placed.
    auto& floor = engine.createObject("RopeCourseFloor");
    floor.addComponent<CourseRecordHolder>().record = record;
    // With the box centred on its object, half the thickness of 0.5 is 0.25, so the top lies at
    // the origin's height. It spans x from -4 to 14 and z from -3 to 13 around the origin, past
    // both ropes on every side.
    floor.transform().setPosition(origin + Vector3{5, -0.25f, 5});
    floor.addComponent<platform::BoxCollider>().size = {18, 0.5f, 16};

    // The volume covers z from 2.4 to 3.6 and x from -0.5 to 9.5. The player starts at x 1.5, z 0
    // and walks along +z, so this is the first volume in the way.
    addRope(engine, "RopeA", origin,
                                {{0, 2.4f, 3}, {3, 2.15f, 3.3f}, {6, 2.1f, 2.8f}, {9, 2.4f, 3.1f}},
                                {4.5f, 1.5f, 3}, {10, 3, 1.2f}, *record);
    // This volume covers z from 6.4 to 7.6, which leaves a gap of 2.8 after RopeA's for the player
    // to land in and walk on.
    addRope(engine, "RopeB", origin,
                                {{0, 2.4f, 7}, {2.5f, 2.1f, 7.6f}, {5, 2.2f, 6.6f}, {7.5f, 2.1f, 7.4f}, {10, 2.4f, 7}},
                                {5, 1.5f, 7}, {11, 3, 1.2f}, *record);

    // What the player lacks for riding is added when the course starts, so whatever the player did before
    // (the traversal level's grapples) runs with the player as it was built.
    auto riderSlot = std::make_shared<Ref<RopeController>>();
    auto bodySlot = std::make_shared<Ref<platform::Rigidbody>>();
    const Ref<platform::GameObject> who(player);
    // Each part is looked up before it is added, so a player that already has one keeps it and
    // gets no second.
    auto equip = [who, riderSlot, bodySlot] {
        platform::GameObject& go = *who;
        go.setTag("Player");
        // The course rides a rigid-body character; a character controller (the grapple's mover) would fight the
        // body over the transform once the dismount switches it back on, so it goes.
        if (auto* cc = go.getComponent<platform::CharacterController>()) go.engine().destroy(*cc);
        if (!go.getComponent<platform::CapsuleCollider>()) go.addComponent<platform::CapsuleCollider>();
        auto* body = go.getComponent<platform::Rigidbody>();
        if (!body) body = &go.addComponent<platform::Rigidbody>();
        auto* movement = go.getComponent<platform::MovementController>();
        if (!movement) movement = &go.addComponent<platform::MovementController>();
        auto* controller = go.getComponent<RopeController>();
        if (!controller) controller = &go.addComponent<RopeController>();
        controller->movementComponent = movement;
        controller->snapHeightOffset = -1.1f;  // the player's origin hangs below the rope
        *riderSlot = controller;
        *bodySlot = body;
    };

    // The script. Input set at a time is read from the frame that starts then.
    const float t0 = startTime;
    // If the player is gone by now nothing is equipped and the slots stay empty, which also keeps
    // the watch and the per-frame callbacks idle.
    run.at(t0, [&run, who, bodySlot, origin, equip] {
        if (!who) return;
        equip();
        // Sets a known start whatever the player did before. The leftover velocity is cleared
        // below for the same reason: the later steps go by time, so the walk has to begin from the
        // same place and at rest.
        who->transform().setPosition(origin + Vector3{1.5f, 1.0f, 0});
        who->transform().setRotation(platform::Quaternion::identity());
        if (*bodySlot) (*bodySlot)->setVelocity(Vector3::zero());
        Input::setAxis("Vertical", 1);
        run.note("rope course: player walks north into RopeA's volume");
    });
    // The script ends each push of an axis itself; without the zero here the walk input would go
    // on during the ride.
    run.at(t0 + 1.0f, [&run] {
        Input::setAxis("Vertical", 0);
        Input::setAxis("Horizontal", 1);
        run.note("input: stick right (toward RopeA's far end)");
    });
    run.at(t0 + 4.2f, [&run] {
        Input::setAxis("Horizontal", -1);
        run.note("input: stick left (turn back)");
    });
    run.at(t0 + 4.7f, [&run] {
        Input::tapButton("Jump");
        run.note("input: Jump (stick still left)");
    });
    // Let go 0.02 s after the jump and not together with it, so the jump is read with the stick
    // still left, provided a frame starts between the two times.
    run.at(t0 + 4.72f, [] { Input::setAxis("Horizontal", 0); });
    run.at(t0 + 5.4f, [&run] {
        Input::setAxis("Vertical", 1);
        run.note("rope course: player walks north into RopeB's volume");
    });
    run.at(t0 + 7.0f, [&run] {
        Input::setAxis("Vertical", 0);
        Input::setAxis("Horizontal", 1);
        run.note("input: stick right along RopeB");
    });
    // The slot is read when the step runs, not when it is scheduled. The stick is released before
    // the check, so the input ends even without a rider.
    run.at(t0 + 8.2f, [&run, riderSlot] {
        const Ref<RopeController>& rider = *riderSlot;
        Input::setAxis("Horizontal", 0);
        if (!rider) return;
        run.note("scene binding: ForceExitRope");
        rider->callOperation("ForceExitRope");
    });
    // One second after the forced exit at 8.2 s, which leaves time for the dismount to show in the
    // timeline.
    const float end = t0 + 9.2f;
    run.at(end, [&run] { run.note("rope course: done"); });

    // Timeline lines from the controller's state.
    struct Watch {
        // `isSet` tells whether a ride is being followed, and the plain test whether the rope
        // still exists. A rope destroyed during a ride therefore still gets its dismount line,
        // under the name "rope".
        Ref<SplineRope> rope;
        bool onRope = false;
        float distance = -1.0f;  // below 0 until the ride's first frame
        int heading = 0;         // +1 toward the far end, -1 back, 0 not moved yet
    };
    auto state = std::make_shared<Watch>();
    // Gives at most one line per call, so the order of the tests decides which change is told. The
    // state is updated before each return, so no change is told twice.
    run.watch([riderSlot, bodySlot, state, record]() -> std::optional<std::string> {
        const Ref<RopeController>& rider = *riderSlot;
        const Ref<platform::Rigidbody>& riderBody = *bodySlot;
        if (!rider) return std::nullopt;
        SplineRope* rope = rider->rope();
        const Ref<SplineRope> now(rope);
        if (rope && !state->rope.isSet()) {
            state->rope = now;
            state->onRope = false;
            state->distance = -1.0f;
            state->heading = 0;
            const float d = rider->distanceAlongRope();
            // The mount point and the recorder for the ride are added together, so entry i of both
            // lists belongs to the same ride.
            record->mounts.push_back(rider->transform().position());
            record->paths.emplace_back(record->recordPaths);
            return "mount " + rope->gameObject().name() + ": t=" + TextFormat::fixed(rope->GetTAtDistance(d), 4) +
                   ", " + fmt2(d) + " m along a " + fmt2(rider->mountedRopeLength()) + " m rope; snapping on";
        }
        if (!rope && state->rope.isSet()) {
            const std::string name = state->rope ? state->rope->gameObject().name() : "rope";
            state->rope.reset();
            record->dismounts.push_back(rider->transform().position());
            const Vector3 v = riderBody ? riderBody->velocity() : Vector3::zero();
            return "dismount " + name + ": back to physics and own movement, velocity " + vec2(v);
        }
        if (!rope) return std::nullopt;
        const std::string name = rope->gameObject().name();
        // The rope is set from the mount on, but riding starts later, once `isOnRope` turns true.
        // The distance stored here is the base for the first comparison.
        if (rider->isOnRope() && !state->onRope) {
            state->onRope = true;
            state->distance = rider->distanceAlongRope();
            return "on " + name + " at " + vec2(rider->transform().position()) + ", riding";
        }
        // Letting go comes before the dismount: the controller still names its rope here, and the
        // dismount line follows once it no longer does.
        if (!rider->isOnRope() && state->onRope) {
            state->onRope = false;
            return "let go of " + name + " at " + fmt2(rider->distanceAlongRope()) + " m";
        }
        if (!rider->isOnRope()) return std::nullopt;
        const float length = rider->mountedRopeLength();
        const float d = rider->distanceAlongRope();
        const float before = state->distance;
        state->distance = d;
        // Standing still returns before the heading is touched, so a pause followed by more
        // movement the same way is not a turn.
        if (before < 0.0f || d == before) return std::nullopt;
        const int heading = d > before ? 1 : -1;
        const int was = state->heading;
        state->heading = heading;
        // A heading of 0 means the ride has not moved yet, so its first movement is no turn. The
        // line gives `before`, the last position ahead of the reversal: going 4.9, 5.0, 4.8
        // reports a turn at 5.00 m.
        if (was != 0 && heading != was)
            return "ride " + name + ": turned " + (heading > 0 ? "toward the far end" : "back toward the start") +
                   " at " + fmt2(before) + " m";
        // Needs `before` to be short of the end, so waiting there does not repeat the line.
        if (d >= length && before < length) return "ride " + name + ": far end reached (" + fmt2(d) + " m)";
        if (d <= 0.0f && before > 0.0f) return "ride " + name + ": start reached";
        // On a 10 m rope the marks are 2.5, 5 and 7.5 m. Moving from 4.9 to 5.0 reports 50%, and
        // going on to 5.1 reports nothing, because `before` must lie strictly on one side. A frame
        // that passes several marks tells only the lowest.
        for (int q = 1; q <= 3; ++q) {
            const float mark = length * static_cast<float>(q) * 0.25f;
            const bool out = before < mark && d >= mark;
            const bool back = before > mark && d <= mark;
            if (out || back)
                return "ride " + name + ": " + std::to_string(q * 25) + "% (" + fmt2(d) + " / " + fmt2(length) +
                       " m), " + (out ? "toward the far end" : "back toward the start");
        }
        return std::nullopt;
    });
    // The platform's rigid body has no rotation freeze, so the course holds the player's capsule upright
    // (yaw kept) whenever physics owns it; without this it tips over after a dismount.
    run.everyFrame([bodySlot, t0, &run] {
        const Ref<platform::Rigidbody>& riderBody = *bodySlot;
        // A kinematic body is left alone, as physics does not turn it then.
        if (!riderBody || riderBody->isKinematic() || run.now() < t0) return;
        riderBody->setAngularVelocity(Vector3::zero());
        // Flattening the forward direction keeps the yaw and drops the tilt: (0, -0.6, 0.8)
        // becomes (0, 0, 0.8), then (0, 0, 1).
        Vector3 forward = riderBody->rotation() * Vector3::forward();
        forward.y = 0.0f;
        // Facing almost straight up or down leaves no usable yaw, and a near-zero vector gives no
        // direction to look along, so world forward stands in.
        if (forward.sqrMagnitude() < 1e-6f) forward = Vector3::forward();
        const platform::Quaternion upright = platform::Quaternion::lookRotation(forward.normalized());
        if (riderBody->rotation() != upright) riderBody->setRotation(upright);
    });
    run.everyFrame([riderSlot, record, t0, &run] {
        const Ref<RopeController>& rider = *riderSlot;
        if (!record->recordPaths || !rider || run.now() < t0) return;
        const Vector3 p = rider->transform().position();
        // The test for an empty list guards `back()` below: until the watch has added the first
        // ride, points go to the walk.
        const bool riding = rider->isBusy() && !record->paths.empty();
        if (riding) {
            record->paths.back().add(p);
        } else {
            // Walking resumes where the ride left the player: a line of its own, not one across the ride.
            if (record->riding || record->walks.empty()) record->walks.emplace_back(record->recordPaths);
            record->walks.back().add(p);
        }
        // Set last, because the walk branch above needs the value of the frame before.
        record->riding = riding;
    });
    return end;
}

// Counts walks and rides but not the mount and dismount points. It gives 0 when no course was
// added, as in the traversal level's cancel variant.
std::size_t ropeCoursePathPoints(DemoRunner& run) {
    auto* holder = run.engine().findObjectOfType<CourseRecordHolder>();
    if (!holder || !holder->record) return 0;
    std::size_t n = 0;
    for (const PathRecorder& p : holder->record->walks) n += p.size();
    for (const PathRecorder& p : holder->record->paths) n += p.size();
    return n;
}

void drawRopeCourse(DemoRunner& run, LevelPicture& picture) {
    auto* holder = run.engine().findObjectOfType<CourseRecordHolder>();
    if (!holder || !holder->record) return;
    const std::shared_ptr<CourseRecord> record = holder->record;
    using Mark = LevelPicture::Entry::Mark;
    using Ink = LevelPicture::Ink;
    // The entries are made before anything is drawn, since each shape below names its entry by the
    // index returned here.
    const int volume = picture.entry(Mark::Outline, Ink::SkyBlue, "rope volume (mount trigger)", 1);
    const int curve = picture.entry(Mark::Line, Ink::Black, "rope curve", 3);
    const int point = picture.entry(Mark::Disc, Ink::Black, "rope control point");
    const int walk = picture.entry(Mark::Line, Ink::Grey, "walk on the course", 1);
    const int ride = picture.entry(Mark::Line, Ink::ReddishPurple, "ride on a rope", 2);
    const int mount = picture.entry(Mark::Ring, Ink::ReddishPurple, "mount", 2);
    const int dismount = picture.entry(Mark::Box, Ink::ReddishPurple, "dismount");

    auto flat = [](const PathRecorder& path) {
        std::vector<Vector2> pts;
        for (const Vector3& p : path.points()) pts.push_back(top(p));
        return pts;
    };
    for (const auto& v : record->volumes) {
        // The Refs may outlast their objects, so a volume or rope that is gone is skipped.
        if (!v) continue;
        Vector3 c = v->boundsCenter(), e = v->boundsExtents();
        if (e == Vector3::zero()) {
            // Not in the world before the first frame: its box from its settings (the course is not rotated).
            c = v->transform().transformPoint(v->center);
            // Extents are half sizes, hence the 0.5. For RopeA at a zero origin the centre is
            // (4.5, 1.5, 3) and the extents (5, 1.5, 0.6), so the rectangle runs from (-0.5, 2.4)
            // to (9.5, 3.6).
            e = v->size * 0.5f;
        }
        picture.rect(volume, {c.x - e.x, c.z - e.z}, {c.x + e.x, c.z + e.z});
    }
    for (const auto& r : record->ropes) {
        if (!r) continue;
        std::vector<Vector2> pts;
        for (const Vector3& p : r->drawnPoints()) pts.push_back(top(p));
        picture.polyline(curve, pts);
        if (r->controlPointTransforms)
            for (const auto& cp : *r->controlPointTransforms)
                if (cp) {
                    picture.circle(point, top(cp->position()), 0.12f);
                    // Before the first frame the curve is not computed yet: the name goes by its first point.
                    if (pts.empty()) pts.push_back(top(cp->position()));
                }
        // A rope with neither curve nor control points has no place for a name and gets none.
        if (!pts.empty()) picture.label(pts.front(), r->gameObject().name());
    }
    // Walks and rides are drawn before the marks, with one polyline per recorder, so separate
    // stretches are not joined.
    for (const PathRecorder& w : record->walks) picture.polyline(walk, flat(w));
    for (const PathRecorder& path : record->paths) picture.polyline(ride, flat(path));
    for (const Vector3& p : record->mounts) picture.circle(mount, top(p), 0.2f);
    for (const Vector3& p : record->dismounts)
        picture.rect(dismount, top(p) - Vector2{0.15f, 0.15f}, top(p) + Vector2{0.15f, 0.15f});
}
