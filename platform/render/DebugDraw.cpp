/*
 * Records debug shapes into a service of the current engine while a process-wide switch is on. The
 * drawing calls test the switch and pass their shape to record(), which stamps it with the frame
 * count. Readers look the service up without creating it, and frameBegin() empties the list unless
 * history is kept.
 */
#include "platform/render/DebugDraw.h"

#include "platform/core/Engine.h"

namespace platform {

namespace {
// Both switches are shared by every engine in the process and outlive each of them.
bool gEnabled = false;
bool gKeepHistory = false;
}  // namespace

void DebugDraw::setEnabled(bool on) { gEnabled = on; }
bool DebugDraw::enabled() { return gEnabled; }
void DebugDraw::setKeepHistory(bool keep) { gKeepHistory = keep; }

void DebugDraw::record(DebugShape::Kind kind, const Vector3& a, const Vector3& b, float radius, Color c) {
    Engine* e = Engine::currentOrNull();
    // Without a current engine there is no list to hold the shape, so it is dropped.
    if (!e) return;
    e->service<DebugDraw>().shapes_.push_back({kind, a, b, radius, c, e->timeState().frameCount});
}

void DebugDraw::line(const Vector3& a, const Vector3& b, Color c) {
    if (gEnabled) record(DebugShape::Kind::Line, a, b, 0, c);
}

void DebugDraw::ray(const Vector3& origin, const Vector3& dir, Color c) {
    // The direction's length is kept, so the stored end point shows its magnitude.
    if (gEnabled) record(DebugShape::Kind::Ray, origin, origin + dir, 0, c);
}

void DebugDraw::wireSphere(const Vector3& center, float radius, Color c) {
    if (gEnabled) record(DebugShape::Kind::WireSphere, center, center, radius, c);
}

void DebugDraw::sphere(const Vector3& center, float radius, Color c) {
    if (gEnabled) record(DebugShape::Kind::Sphere, center, center, radius, c);
}

const std::vector<DebugShape>& DebugDraw::shapes() {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::vector<DebugShape> none;
    Engine* e = Engine::currentOrNull();
    DebugDraw* d = e ? e->findService<DebugDraw>() : nullptr;
    return d ? d->shapes_ : none;
}

void DebugDraw::clear() {
    Engine* e = Engine::currentOrNull();
    if (DebugDraw* d = e ? e->findService<DebugDraw>() : nullptr) d->shapes_.clear();
}

void DebugDraw::frameBegin() {
    if (!gKeepHistory) shapes_.clear();
}

}  // namespace platform
