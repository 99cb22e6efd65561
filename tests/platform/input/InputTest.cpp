/*
 * Checks that input written between frames shows up only once the next frame begins, and then
 * stays fixed for that frame. Each test writes through the static Input calls, steps the engine
 * and reads back the held state and the down and up edges, which last one frame each. The device
 * behind these calls is a service of the engine, made on first use.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/input/InputDevice.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class InputTest : public EngineFixture {};

TEST_F(InputTest, WentDownIsLatchedForTheFirstHeldFrameOnly) {
    Input::setKey("F", true);
    EXPECT_FALSE(Input::getKey("F"));  // not before the next frame's begin
    step();
    EXPECT_TRUE(Input::getKey("F"));
    EXPECT_TRUE(Input::getKeyDown("F"));
    step();
    EXPECT_TRUE(Input::getKey("F"));
    EXPECT_FALSE(Input::getKeyDown("F"));
    Input::setKey("F", false);
    step();
    EXPECT_FALSE(Input::getKey("F"));
    EXPECT_TRUE(Input::getKeyUp("F"));
    step();
    EXPECT_FALSE(Input::getKeyUp("F"));
}

// Press and release both arrive before the frame begins, yet the tap isn't lost: it reads as held
// for one frame and as released in the next.
TEST_F(InputTest, TapHoldsForExactlyOneFrame) {
    Input::tapButton("Jump");
    step();
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    EXPECT_TRUE(Input::getButton("Jump"));
    step();
    EXPECT_FALSE(Input::getButton("Jump"));
    EXPECT_TRUE(Input::getButtonUp("Jump"));
    Input::tapKey("E");
    // A second tap before the same frame merges with the first and doesn't lengthen the hold.
    Input::tapKey("E");
    step();
    EXPECT_TRUE(Input::getKeyDown("E"));
    step();
    EXPECT_FALSE(Input::getKey("E"));
}

TEST_F(InputTest, KeysButtonsAndMobileButtonsAreSeparate) {
    Input::setKey("A", true);
    Input::setMobileButton("Grab", true);
    step();
    EXPECT_TRUE(Input::getKey("A"));
    EXPECT_FALSE(Input::getButton("A"));
    EXPECT_FALSE(Input::getMobileButton("A"));
    EXPECT_TRUE(Input::getMobileButton("Grab"));
    EXPECT_TRUE(Input::getMobileButtonDown("Grab"));
    EXPECT_FALSE(Input::getKey("Grab"));
}

TEST_F(InputTest, AxesAreLatchedAndClamped) {
    Input::setAxis("Horizontal", 2.0f);
    Input::setAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    step();
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
    // NaN reads as 0, as does an axis that was never set.
    EXPECT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(Input::getAxisRaw("Unknown"), 0.0f);
}

TEST_F(InputTest, ReadingCreatesTheDevice) {
    // Has to come before any Input call, since even a read creates the device.
    EXPECT_EQ(engine.findService<InputDevice>(), nullptr);
    EXPECT_FALSE(Input::getKeyDown("G"));
    EXPECT_NE(engine.findService<InputDevice>(), nullptr);
}

// Plain TEST, as the fixture would bring an engine: the write is dropped and reads give the
// neutral value.
TEST(InputWithoutEngine, ReadsReleasedAndIgnoresWrites) {
    Input::setKey("F", true);
    EXPECT_FALSE(Input::getKey("F"));
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
