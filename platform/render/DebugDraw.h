#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Vector3.h"
#include "platform/ui/Color.h"

namespace platform {

/// One recorded debug shape. Lines and rays run from `a` to `b` (a ray's b is origin + dir); spheres use a
/// as the centre and `radius`.
struct DebugShape {
    /// Which call drew the shape.
    enum class Kind { Line, Ray, WireSphere, Sphere };
    /// Which call drew the shape.
    Kind kind = Kind::Line;
    /// Start point, or sphere centre.
    Vector3 a;
    /// End point (sphere: the centre again).
    Vector3 b;
    /// Sphere radius (0 for lines and rays).
    float radius = 0;
    /// Drawing colour.
    Color color;
    /// Frame count when the shape was drawn.
    std::int64_t frame = 0;
};

/// Debug lines, rays and spheres of the current engine, recorded per frame (cleared at each frame's begin
/// unless history is kept). Off by default: while off every call returns at once and records nothing.
class DebugDraw : public EngineService {
public:
    /// Created by the first recorded shape of an engine.
    explicit DebugDraw(Engine& engine) : EngineService(engine) {}

    /// Process-wide switch for recording (off by default).
    static void setEnabled(bool on);
    /// Whether recording is on.
    static bool enabled();
    /// Keeps the shapes of every frame instead of clearing them at frame begin (the demo's picture).
    static void setKeepHistory(bool keep);

    /// A segment from a to b.
    static void line(const Vector3& a, const Vector3& b, Color c);
    /// A segment from origin to origin + dir.
    static void ray(const Vector3& origin, const Vector3& dir, Color c);
    /// A sphere outline.
    static void wireSphere(const Vector3& center, float radius, Color c);
    /// A solid sphere.
    static void sphere(const Vector3& center, float radius, Color c);
    /// Shapes recorded this frame (or since recording began, with history kept); empty without an engine.
    static const std::vector<DebugShape>& shapes();
    /// Drops every recorded shape.
    static void clear();

    /// Clears the shapes unless history is kept.
    void frameBegin() override;

private:
    static void record(DebugShape::Kind kind, const Vector3& a, const Vector3& b, float radius, Color c);
    std::vector<DebugShape> shapes_;
};

}  // namespace platform
