/*
 * Checks that the reticle marker follows the grapple's hover point on screen and hides when there
 * is nothing to show. Each test places a box or none, steps the engine so that the hover scan and
 * the follower run, then reads the marker's position or active state. The aiming camera and the
 * main camera can differ, and the marker goes by the main one.
 */
#include <gtest/gtest.h>

#include "ExtraScript/Grappling/GrappleRecticleUI.h"
#include "GrappleFixture.h"
#include "platform/ui/ScreenRect.h"

using namespace platform;

namespace {

class GrappleReticleTest : public GrappleFixture {
protected:
    GrappleReticleSimpleFollow* follow = nullptr;
    ScreenRect* marker = nullptr;

    void SetUp() override {
        GrappleFixture::SetUp();
        camera->transform().setPosition({0, 10, 0});
        follow = &make("ReticleFollow").addComponent<GrappleReticleSimpleFollow>();
        marker = &make("Reticle").addComponent<ScreenRect>();
        follow->source = grapple;
        follow->reticle = marker;
    }
};

TEST_F(GrappleReticleTest, MarkerSitsOnTheHoverPointAsTheMainCameraSeesIt) {
    box({2, 10, 20});
    step();
    ASSERT_TRUE(grapple->HoverCollider().isSet());
    EXPECT_TRUE(marker->gameObject().activeSelf());
    const Vector3 s = camera->worldToScreenPoint(grapple->HoverPoint());
    EXPECT_TRUE(marker->position == Vector2(s.x, s.y));
    // The box stands right of the camera's axis. This catches an error that the comparison above
    // would share.
    EXPECT_GT(marker->position.x, 960.0f);
}

TEST_F(GrappleReticleTest, MarkerHidesWithoutAHoverPoint) {
    step();
    EXPECT_FALSE(marker->gameObject().activeSelf());
}

TEST_F(GrappleReticleTest, MarkerHidesWhenThePointIsBehindTheMainCamera) {
    // The grapple aims with its own camera; the main camera looks the other way.
    auto& aimObject = make("AimCamera");
    auto& aim = aimObject.addComponent<Camera>();
    aimObject.transform().setPosition({0, 10, 0});
    grapple->aimCamera = &aim;
    camera->transform().setRotation(Quaternion::euler(0, 180, 0));
    box({0, 10, 20});
    step();
    // Proves that the marker hides because of the main camera and not for lack of a hover point.
    ASSERT_TRUE(grapple->HoverCollider().isSet());
    EXPECT_FALSE(marker->gameObject().activeSelf());
}

TEST_F(GrappleReticleTest, MissingReferencesDoNothing) {
    box({0, 10, 20});
    follow->source = nullptr;
    // Hidden beforehand, so the check shows that a follower without a source does not switch the
    // marker on.
    marker->gameObject().setActive(false);
    step();
    EXPECT_FALSE(marker->gameObject().activeSelf());
    follow->source = grapple;
    follow->reticle = nullptr;
    step();
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(GrappleReticleTest, WithoutAMainCameraTheMarkerHidesAndOneWarningIsLogged) {
    auto& aimObject = make("AimCamera");
    auto& aim = aimObject.addComponent<Camera>();
    aimObject.transform().setPosition({0, 10, 0});
    // The grapple keeps a camera of its own, so a hover point can still be found and only the
    // follower misses the main camera.
    grapple->aimCamera = &aim;
    camera->gameObject().setTag("Untagged");
    box({0, 10, 20});
    // Three frames, to show that the warning is not repeated in each.
    step(3);
    EXPECT_FALSE(marker->gameObject().activeSelf());
    EXPECT_EQ(log.warnings().size(), 1u);
}

}  // namespace
