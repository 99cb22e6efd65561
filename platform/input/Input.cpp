/*
 * Forwards static input calls to the InputDevice service of the current engine. The public methods
 * choose the source (key, button or mobile), and the helpers above them hold the check for a
 * missing device. The device is looked up again on each call, so no pointer to it is kept across a
 * change of engine.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputDevice.h"

namespace platform {

namespace {
using Source = InputDevice::Source;

bool held(Source s, std::string_view name) {
    InputDevice* d = Input::device();
    return d && d->held(s, name);
}
bool down(Source s, std::string_view name) {
    InputDevice* d = Input::device();
    return d && d->down(s, name);
}
bool up(Source s, std::string_view name) {
    InputDevice* d = Input::device();
    return d && d->up(s, name);
}
void setHeld(Source s, std::string_view name, bool on) {
    if (InputDevice* d = Input::device()) d->setHeld(s, name, on);
}
void tap(Source s, std::string_view name) {
    if (InputDevice* d = Input::device()) d->tap(s, name);
}
}  // namespace

// Asks through currentOrNull() so that input calls still work without an engine, unlike the clock
// accessors in Time.
InputDevice* Input::device() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->service<InputDevice>() : nullptr;
}

bool Input::getKey(std::string_view name) { return held(Source::Key, name); }
bool Input::getKeyDown(std::string_view name) { return down(Source::Key, name); }
bool Input::getKeyUp(std::string_view name) { return up(Source::Key, name); }
// Keys, buttons and mobile buttons are separate sets: setKey("A", true) does not make
// getButton("A") true.
bool Input::getButton(std::string_view name) { return held(Source::Button, name); }
bool Input::getButtonDown(std::string_view name) { return down(Source::Button, name); }
bool Input::getButtonUp(std::string_view name) { return up(Source::Button, name); }
bool Input::getMobileButton(std::string_view name) { return held(Source::Mobile, name); }
bool Input::getMobileButtonDown(std::string_view name) { return down(Source::Mobile, name); }

float Input::getAxisRaw(std::string_view name) {
    InputDevice* d = device();
    // An axis that was never set also reads 0, so callers cannot tell it from a missing engine.
    return d ? d->axis(name) : 0.0f;
}
float Input::getAxis(std::string_view name) { return getAxisRaw(name); }

// Just the last value set before a frame begins counts: true followed by false within one frame is
// never seen as a press. Use tapKey() for a short press.
void Input::setKey(std::string_view name, bool on) { setHeld(Source::Key, name, on); }
void Input::setButton(std::string_view name, bool on) { setHeld(Source::Button, name, on); }
void Input::setMobileButton(std::string_view name, bool on) { setHeld(Source::Mobile, name, on); }
void Input::setAxis(std::string_view name, float value) {
    if (InputDevice* d = device()) d->setAxis(name, value);
}
// A tap is stored apart from the held flag, so a later setKey(name, false) in the same frame does
// not cancel it.
void Input::tapKey(std::string_view name) { tap(Source::Key, name); }
void Input::tapButton(std::string_view name) { tap(Source::Button, name); }
void Input::tapMobileButton(std::string_view name) { tap(Source::Mobile, name); }

}  // namespace platform
