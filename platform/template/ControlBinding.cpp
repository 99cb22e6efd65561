/*
 * Answers press, hold and axis queries by asking Input about each bound name, skipping empty
 * names, so a control with no names reads as not pressed and 0.
 */
#include "platform/template/ControlBinding.h"

#include "platform/input/Input.h"

namespace platform {

ControlBinding::ControlBinding(std::string keyboardName, std::string joystickName, std::string mobileName)
    : keyboard(std::move(keyboardName)), joystick(std::move(joystickName)), mobile(std::move(mobileName)) {}

bool ControlBinding::GetButtonDown() const {
    return (!keyboard.empty() && Input::getKeyDown(keyboard)) || (!joystick.empty() && Input::getButtonDown(joystick)) ||
           (!mobile.empty() && Input::getMobileButtonDown(mobile));
}

bool ControlBinding::GetButton() const {
    return (!keyboard.empty() && Input::getKey(keyboard)) || (!joystick.empty() && Input::getButton(joystick)) ||
           (!mobile.empty() && Input::getMobileButton(mobile));
}

float ControlBinding::GetAxisRaw() const {
    float v = keyboard.empty() ? 0.0f : Input::getAxisRaw(keyboard);
    // The joystick is a fallback, not a sum: a keyboard axis of -1 wins whatever the stick reads.
    // The mobile name plays no part in axis reads.
    if (v == 0.0f && !joystick.empty()) v = Input::getAxisRaw(joystick);
    return v;
}

bool ControlBinding::isSet() const { return !keyboard.empty() || !joystick.empty() || !mobile.empty(); }

}  // namespace platform
