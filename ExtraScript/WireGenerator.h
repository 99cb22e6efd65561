#pragma once
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Mesh.h"

/// Level tool: builds a sagging open tube between two transforms (a quadratic Bezier lowered by `sag`) and gives
/// it to the object's mesh filter. Its object carries a MeshFilter and a MeshRenderer (added when missing).
class WireGenerator : public platform::Component {
public:
    // Wire Targets
    platform::Ref<platform::Transform> startPoint;
    platform::Ref<platform::Transform> endPoint;
    // Wire Properties
    float radius = 0.05f;
    float sag = 1.5f;
    // Resolution (Poly Count Control)
    /// Number of sides on the cylinder. 4 to 6 is great for mobile. (3 to 16 in the editor)
    int radialSegments = 6;
    /// Number of segments along the wire's length. (2 to 50 in the editor)
    int lengthSegments = 15;

    /// The editor command "Generate Wire": builds the mesh "ProceduralWire" in the object's local space.
    void GenerateWire();
    /// The mesh of the last generation (null before one).
    const std::shared_ptr<platform::Mesh>& mesh() const { return wireMesh; }

    void onCreate() override;
    bool callOperation(std::string_view name) override;

private:
    platform::Vector3 CalculateCatenaryPoint(float t) const;
    platform::Vector3 CalculateForward(float t) const;
    void requireRenderComponents();

    std::shared_ptr<platform::Mesh> wireMesh;
};
