#pragma once
#include <string>

namespace platform {

/// One game control bound to a keyboard key, a joystick button and a mobile (touch) button; any may be empty.
/// A plain value, read through Input.
class ControlBinding {
public:
    /// Key name (also the axis name read by GetAxisRaw).
    std::string keyboard;
    /// Joystick button name (the axis read when the keyboard axis is 0).
    std::string joystick;
    /// On-screen button name.
    std::string mobile;

    /// An unbound control: never pressed.
    ControlBinding() = default;
    /// Binds the three names; any may be empty.
    ControlBinding(std::string keyboardName, std::string joystickName, std::string mobileName);

    /// The keyboard key, joystick button or mobile button went down this frame.
    bool GetButtonDown() const;
    /// Any of the three is held.
    bool GetButton() const;
    /// The axis named by `keyboard`; when that reads 0, the axis named by `joystick`.
    float GetAxisRaw() const;
    /// Any name is non-empty.
    bool isSet() const;
};

}  // namespace platform
