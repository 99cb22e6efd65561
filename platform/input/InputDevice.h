#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/EngineService.h"

namespace platform {

/// The scripted input device of the headless loop. Scripts set what is held; at each frame's begin the device
/// latches it, so every read during a frame sees the same values. "Down" is true in the first frame a control is
/// held after a frame in which it was not; "up" in the first frame it is released. Keys, named buttons and
/// mobile buttons are separate name spaces.
class InputDevice : public EngineService {
public:
    /// Created by Engine::service<InputDevice>() (Input does it on first use).
    explicit InputDevice(Engine& engine) : EngineService(engine) {}

    /// Which name space a control belongs to.
    enum class Source { Key, Button, Mobile };

    /// Holds or releases a control from the next frame on.
    void setHeld(Source source, std::string_view name, bool held);
    /// Holds a control for exactly the next frame; it is released on its own after it.
    void tap(Source source, std::string_view name);
    /// Sets an axis from the next frame on; clamped to -1..1 (a non-finite value reads 0).
    void setAxis(std::string_view name, float value);

    /// Latched reads of the current frame; unknown names read released / 0.
    bool held(Source source, std::string_view name) const;
    bool down(Source source, std::string_view name) const;
    bool up(Source source, std::string_view name) const;
    float axis(std::string_view name) const;

    /// Latches the scripted state for the frame.
    void frameBegin() override;

private:
    struct Control {
        bool scripted = false;  // held by the script
        bool tapPending = false;
        bool held = false;  // latched for the current frame
        bool down = false;
        bool up = false;
    };
    struct Axis {
        float scripted = 0;
        float value = 0;
    };
    using Controls = std::map<std::string, Control, std::less<>>;

    Controls& controls(Source source);
    const Controls& controls(Source source) const;
    const Control* find(Source source, std::string_view name) const;
    Control& at(Source source, std::string_view name);

    Controls keys_, buttons_, mobile_;
    std::map<std::string, Axis, std::less<>> axes_;
};

}  // namespace platform
