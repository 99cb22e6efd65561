#pragma once
#include <string_view>

namespace platform {

class InputDevice;

/// Static facade over the current engine's InputDevice (created on first use). Reads are latched at the frame's
/// begin; with no engine, reads give released / 0 and writes do nothing.
class Input {
public:
    /// Keys by name ("F", "Space", ...): held, went down this frame, went up this frame.
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    /// Named buttons ("Jump", joystick buttons such as "A").
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);
    /// Named axes ("Horizontal", "Vertical"), -1..1; getAxis equals the raw value in the headless loop.
    static float getAxisRaw(std::string_view name);
    static float getAxis(std::string_view name);
    /// On-screen (touch) buttons.
    static bool getMobileButton(std::string_view name);
    static bool getMobileButtonDown(std::string_view name);

    /// Script side: holds or releases from the next frame on.
    static void setKey(std::string_view name, bool held);
    static void setButton(std::string_view name, bool held);
    static void setMobileButton(std::string_view name, bool held);
    static void setAxis(std::string_view name, float value);
    /// Script side: held for exactly the next frame, then released on its own.
    static void tapKey(std::string_view name);
    static void tapButton(std::string_view name);
    static void tapMobileButton(std::string_view name);

    /// The current engine's device, or nullptr without an engine.
    static InputDevice* device();
};

}  // namespace platform
