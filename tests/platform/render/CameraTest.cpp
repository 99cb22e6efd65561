/*
 * Checks the camera's mapping between world, viewport and screen points, its rays and the choice
 * of the main camera. Viewport points run from 0 to 1 across the view and carry the distance along
 * the view direction in z, negative behind the camera. The expected values come from the field of
 * view and aspect, or from sending a point out along a ray and projecting it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace {
void expectNear(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct CameraFixture : ::testing::Test {
    Engine e;
    // Members initialise in declaration order, so the engine must precede the object, and the
    // object its camera.
    GameObject& go = e.createObject("cam");
    Camera& cam = go.addComponent<Camera>();
    float th = std::tan(30.0f * Mathf::Deg2Rad);  // half of the default 60 degrees
};
}  // namespace

TEST_F(CameraFixture, WorldToViewport) {
    const float aspect = 1920.0f / 1080.0f;
    struct Case { Vector3 world; Vector3 viewport; };
    // At depth d the view reaches th * d up and th * aspect * d sideways. In the fourth case x is
    // half of that reach, giving 0.5 + 0.25 = 0.75, and y is a quarter of it downwards, giving 0.5
    // - 0.125 = 0.375.
    std::vector<Case> cases{
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{0, th * 10, 10}, {0.5f, 1, 10}},
        {{-th * aspect * 10, 0, 10}, {0, 0.5f, 10}},
        {{th * aspect * 5, -th * 2.5f, 10}, {0.75f, 0.375f, 10}},
        {{0, 0, -5}, {0.5f, 0.5f, -5}},
        {{1, 1, -5}, {0.5f - 0.5f / (5 * th * aspect), 0.5f - 0.5f / (5 * th), -5}},  // mirrored behind
    };
    for (const Case& c : cases) expectNear(cam.worldToViewportPoint(c.world), c.viewport);
    // Screen y grows upwards: the top edge is 1080, not 0. Pixel values are larger, hence the
    // looser tolerance.
    expectNear(cam.worldToScreenPoint({0, th * 10, 10}), {960, 1080, 10}, 1e-2f);
}

TEST_F(CameraFixture, FollowsItsPose) {
    go.transform().setPosition({1, 2, 3});
    go.transform().setRotation(Quaternion::euler(0, 90, 0));  // looks along +x
    expectNear(cam.worldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
    EXPECT_LT(cam.worldToViewportPoint({11, 2, 8}).x, 0.5f);  // +z is on the left when facing +x
    EXPECT_LT(cam.worldToViewportPoint({-4, 2, 3}).z, 0);
}

TEST_F(CameraFixture, ViewportRayRoundTrip) {
    go.transform().setPosition({2, 1, -4});
    go.transform().setRotation(Quaternion::euler(20, -35, 0));
    for (Vector3 v : {Vector3{0.5f, 0.5f, 0}, Vector3{0.1f, 0.9f, 0}, Vector3{0.8f, 0.25f, 0}}) {
        Ray r = cam.viewportPointToRay(v);
        // Rays start at the camera's position itself, not on a near plane.
        EXPECT_EQ(r.origin, go.transform().position());
        Vector3 back = cam.worldToViewportPoint(r.getPoint(25));
        EXPECT_NEAR(back.x, v.x, 1e-4f);
        EXPECT_NEAR(back.y, v.y, 1e-4f);
        EXPECT_GT(back.z, 0);
    }
    expectNear(cam.viewportPointToRay({0.5f, 0.5f, 0}).direction, go.transform().forward());
    // 480 / 1920 = 0.25 and 810 / 1080 = 0.75, so both calls describe the same ray.
    Ray s = cam.screenPointToRay({480, 810, 0});
    Ray v = cam.viewportPointToRay({0.25f, 0.75f, 0});
    expectNear(s.direction, v.direction);
}

TEST_F(CameraFixture, AspectFollowsPixelSizeUntilSet) {
    cam.pixelWidth = 800;
    cam.pixelHeight = 800;
    EXPECT_FLOAT_EQ(cam.effectiveAspect(), 1.0f);
    expectNear(cam.worldToViewportPoint({th * 10, 0, 10}), {1, 0.5f, 10});
    // An aspect set by hand overrides the 800 by 800 pixel size.
    cam.aspect = 2;
    EXPECT_FLOAT_EQ(cam.effectiveAspect(), 2.0f);
}

TEST(CameraMain, FirstEnabledTaggedCameraOnActiveObject) {
    Engine e;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = e.createObject("free").addComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    (void)untagged;
    auto& aGo = e.createObject("a");
    aGo.setTag("MainCamera");
    auto& a = aGo.addComponent<Camera>();
    auto& bGo = e.createObject("b");
    bGo.setTag("MainCamera");
    auto& b = bGo.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), &a);
    a.setEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    // Enabled again, but its object is about to be deactivated, which alone must rule the camera
    // out.
    a.setEnabled(true);
    aGo.setActive(false);
    EXPECT_EQ(Camera::main(), &b);
    e.destroy(bGo);
    // A destroyed camera is no longer found even before the next frame runs.
    EXPECT_EQ(Camera::main(), nullptr);
    e.frame(0.02f);
    EXPECT_EQ(Camera::main(), nullptr);
}
