/*
 * Injects keyboard, joystick and mobile input and checks which of them presses a ControlBinding,
 * which axis name it reads and when it counts as set. The input tests inject first, run a frame
 * with step() and only then read the binding.
 */
#include "platform/template/ControlBinding.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class ControlBindingTest : public EngineFixture {};

TEST_F(ControlBindingTest, AnyOfTheThreeSourcesPressesIt) {
    ControlBinding grab("F", "A", "Grab");
    struct Case {
        const char* what;
        std::function<void()> tap;
    };
    for (const Case& c : {Case{"keyboard", [] { Input::tapKey("F"); }},
                          Case{"joystick", [] { Input::tapButton("A"); }},
                          Case{"mobile", [] { Input::tapMobileButton("Grab"); }}}) {
        SCOPED_TRACE(c.what);
        c.tap();
        step();
        EXPECT_TRUE(grab.GetButtonDown());
        EXPECT_TRUE(grab.GetButton());
        // A tap lasts one frame, so this second step releases the binding and the next source
        // starts from an unpressed state.
        step();
        EXPECT_FALSE(grab.GetButtonDown());
        EXPECT_FALSE(grab.GetButton());
    }
}

TEST_F(ControlBindingTest, NamesOfOtherSourcesDoNotCount) {
    ControlBinding grab("F", "", "");
    // F is only the keyboard name here; a joystick or mobile button that shares it must not press
    // the binding.
    Input::setButton("F", true);
    Input::setMobileButton("F", true);
    step();
    EXPECT_FALSE(grab.GetButtonDown());
}

TEST_F(ControlBindingTest, AxisFallsBackToTheJoystickName) {
    ControlBinding move("Horizontal", "JoyX", "");
    Input::setAxis("JoyX", -0.5f);
    step();
    EXPECT_EQ(move.GetAxisRaw(), -0.5f);
    // JoyX was left at -0.5, so reading 1.0 shows that the first name takes precedence when both
    // carry a value.
    Input::setAxis("Horizontal", 1.0f);
    step();
    EXPECT_EQ(move.GetAxisRaw(), 1.0f);
}

TEST_F(ControlBindingTest, IsSetWhenAnyNameIsGiven) {
    EXPECT_FALSE(ControlBinding().isSet());
    EXPECT_FALSE(ControlBinding("", "", "").isSet());
    EXPECT_TRUE(ControlBinding("", "", "Jump").isSet());
    EXPECT_FALSE(ControlBinding().GetButtonDown());
}

}  // namespace
