#pragma once
#include <vector>

#include "ExtraScript/Grappling/EdgeGrappleFinder.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "support/EngineFixture.h"

/// Reaches the grapple's private scan, gates, variant and curve, so tests can check them without staging a
/// whole request for every case.
struct GrappleAutoProbe {
    static bool find(GrappleAuto& g, platform::Vector3& p, platform::Ref<platform::Collider>& c, float& s) {
        return g.FindBestTarget(p, c, s);
    }
    static bool gates(GrappleAuto& g, const platform::Vector3& p) { return g.PassesHeightDistanceGates(p); }
    static int variant(GrappleAuto& g, const platform::Vector3& t) { return g.ClassifyGrappleVariant(t); }
    static platform::Vector3 curve(GrappleAuto& g, const platform::Vector3& a, const platform::Vector3& b, float t) {
        return g.EvaluateRopePoint(a, b, t);
    }
    static float ikWeight(const GrappleAuto& g) { return g._ikWeight; }
    static bool ikActive(const GrappleAuto& g) { return g._ikActive; }
    static bool preRotating(const GrappleAuto& g) { return g._preRotateCoroutine.running(); }
};

/// A camera at the origin looking along +z, a player root below it and a grapple on the root; grapple
/// surfaces go on layer 8.
class GrappleFixture : public EngineFixture {
protected:
    static constexpr int kGrappleLayer = 8;

    platform::Camera* camera = nullptr;
    platform::GameObject* player = nullptr;
    GrappleAuto* grapple = nullptr;

    void SetUp() override {
        auto& camObject = make("Camera");
        camObject.setTag("MainCamera");
        camera = &camObject.addComponent<platform::Camera>();
        player = &make("Player");
        grapple = &player->addComponent<GrappleAuto>();
        grapple->aimCamera = camera;
        grapple->playerRoot = &player->transform();
        grapple->grappleMask = platform::LayerMask::of(kGrappleLayer);
    }

    /// A box on the grapple layer (or another layer) at a world position.
    platform::BoxCollider& box(const platform::Vector3& position, const platform::Vector3& size = {1, 1, 1},
                               int layer = kGrappleLayer, const std::string& name = "Box") {
        auto& go = make(name);
        go.setLayer(layer);
        go.transform().setPosition(position);
        auto& c = go.addComponent<platform::BoxCollider>();
        c.size = size;
        return c;
    }

    /// Runs pending creation steps and pushes every pose to the physics world.
    void settle() {
        engine.flushCreation();
        platform::Physics::syncTransforms();
    }

    bool find(platform::Vector3& p, platform::Ref<platform::Collider>& c, float& s) {
        settle();
        return GrappleAutoProbe::find(*grapple, p, c, s);
    }
};
