/*
 * Buffers scripted input and publishes it once per frame. The setters write pending values only,
 * and frameBegin() turns those into the state that held(), down(), up() and axis() return. It
 * should therefore run once per frame, before the reads: a second run would clear the down and up
 * edges before anyone saw them.
 */
#include "platform/input/InputDevice.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace platform {

InputDevice::Controls& InputDevice::controls(Source source) {
    return source == Source::Key ? keys_ : (source == Source::Button ? buttons_ : mobile_);
}

const InputDevice::Controls& InputDevice::controls(Source source) const {
    return source == Source::Key ? keys_ : (source == Source::Button ? buttons_ : mobile_);
}

// Lookups for reading add no entry; an unknown name gives null, which the readers report as
// released.
const InputDevice::Control* InputDevice::find(Source source, std::string_view name) const {
    const Controls& c = controls(source);
    auto it = c.find(name);
    return it == c.end() ? nullptr : &it->second;
}

InputDevice::Control& InputDevice::at(Source source, std::string_view name) {
    Controls& c = controls(source);
    auto it = c.find(name);
    // The key string is built just for a name not seen before.
    if (it == c.end()) it = c.emplace(std::string(name), Control{}).first;
    return it->second;
}

void InputDevice::setHeld(Source source, std::string_view name, bool held) {
    if (name.empty()) return;
    at(source, name).scripted = held;
}

void InputDevice::tap(Source source, std::string_view name) {
    if (name.empty()) return;
    at(source, name).tapPending = true;
}

void InputDevice::setAxis(std::string_view name, float value) {
    if (name.empty()) return;
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
    // NaN and infinities become 0 before clamping, so the stored value stays within -1 to 1: 3 is
    // stored as 1, infinity as 0.
    it->second.scripted = std::isfinite(value) ? Mathf::clamp(value, -1.0f, 1.0f) : 0.0f;
}

bool InputDevice::held(Source source, std::string_view name) const {
    const Control* c = find(source, name);
    return c && c->held;
}

bool InputDevice::down(Source source, std::string_view name) const {
    const Control* c = find(source, name);
    return c && c->down;
}

bool InputDevice::up(Source source, std::string_view name) const {
    const Control* c = find(source, name);
    return c && c->up;
}

float InputDevice::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second.value;
}

void InputDevice::frameBegin() {
    for (Controls* set : {&keys_, &buttons_, &mobile_}) {
        for (auto& [name, c] : *set) {
            bool now = c.scripted || c.tapPending;
            // Clearing the request here limits the tap to this frame, unless the control is also
            // scripted as held.
            c.tapPending = false;
            // Both edges compare with the previous frame's held, so held must be overwritten last.
            // Tapping a released control gives down and held in this frame and up in the next;
            // tapping one already held gives no new down.
            c.down = now && !c.held;
            c.up = !now && c.held;
            c.held = now;
        }
    }
    for (auto& [name, a] : axes_) a.value = a.scripted;
}

}  // namespace platform
