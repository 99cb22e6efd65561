/*
 * Fixes the conventions and tolerances of vectors, quaternions and number text: which way a yaw
 * turns, how factors and steps are capped, what zero vectors yield and how decimals round.
 */
#include <gtest/gtest.h>

#include "platform/core/Quaternion.h"
#include "platform/core/TextFormat.h"

using namespace platform;

TEST(Math, LookRotationFacesForwardWithWorldUp) {
    Quaternion q = Quaternion::lookRotation({1, 0, 0});
    EXPECT_TRUE(q * Vector3::forward() == Vector3(1, 0, 0));
    EXPECT_TRUE(q * Vector3::up() == Vector3(0, 1, 0));
    EXPECT_NEAR(q.eulerAngles().y, 90.0f, 1e-3f);
    // A zero vector has no heading, so the result is defined as no rotation.
    EXPECT_TRUE(Quaternion::lookRotation(Vector3::zero()) == Quaternion::identity());
}

TEST(Math, SlerpCapsFactorAndRotateTowardsStopsAtTarget) {
    Quaternion a = Quaternion::identity(), b = Quaternion::euler(0, 90, 0);
    // A factor of 3 counts as 1. Likewise a 200 degree step below ends on b, only 90 degrees away,
    // without overshooting.
    EXPECT_TRUE(Quaternion::slerp(a, b, 3.0f) == b);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::slerp(a, b, 0.5f)), 45.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::angle(a, Quaternion::rotateTowards(a, b, 30.0f)), 30.0f, 1e-2f);
    EXPECT_TRUE(Quaternion::rotateTowards(a, b, 200.0f) == b);
}

TEST(Math, EulerAnglesRoundTripInZeroTo360) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(350, 5, 0), Vector3(0, 359.5f, 0)}) {
        Vector3 back = Quaternion::euler(e).eulerAngles();
        // Compares rotations, not angles, because different Euler triples can describe the same
        // rotation.
        EXPECT_TRUE(Quaternion::euler(back) == Quaternion::euler(e));
        EXPECT_GE(back.y, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
}

TEST(Math, VectorEqualityNormalisationAndAngle) {
    // Equality is approximate: a gap of about 0.000009 passes, one of 0.00002 does not.
    EXPECT_TRUE(Vector3(1, 0, 0) == Vector3(1.000009f, 0, 0));
    EXPECT_FALSE(Vector3(1, 0, 0) == Vector3(1.00002f, 0, 0));
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized() == Vector3::zero());
    EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::forward()), 0.0f);
    EXPECT_NEAR(Vector3::angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
}

TEST(Math, TextForms) {
    struct Case {
        float v;
        const char* shortest;
        const char* f2;
    };
    // 0.125 is an exact tie at two decimals and becomes 0.13, so ties do not go to the even digit.
    for (auto c : {Case{1.5f, "1.5", "1.50"}, Case{999.0f, "999", "999.00"}, Case{0.125f, "0.125", "0.13"},
                   Case{1e-05f, "1E-05", "0.00"}, Case{-2.345f, "-2.345", "-2.35"}}) {
        EXPECT_EQ(TextFormat::number(c.v), c.shortest);
        EXPECT_EQ(TextFormat::fixed(c.v, 2), c.f2);
    }
    EXPECT_EQ(TextFormat::vector({1, -0.5f, 2.25f}), "(1.00, -0.50, 2.25)");
}
