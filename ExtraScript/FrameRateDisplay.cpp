#include "ExtraScript/FrameRateDisplay.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"

void FrameRateDisplay::onStart() { platform::Application::setTargetFrameRate(fps_val); }

void FrameRateDisplay::onUpdate() {
    deltaTime += (platform::Time::deltaTime() - deltaTime) * 0.1f;
    float f = 1.0f / deltaTime;
    if (!warnings_.require(fpsText.alive(), "FrameRateDisplay", "fpsText", "the frame rate is not shown")) return;
    // A zero average (zero first frames) has no finite rate, nor has a tiny one (a long pause at time scale 0 runs
    // it down toward 0, never to it); the label keeps its last text meanwhile.
    if (!std::isfinite(f)) {
        unshown_.report("FrameRateDisplay", deltaTime);
        return;
    }
    unshown_.shown();
    fpsText->text = "FPS: " + platform::TextFormat::fixed(f, 0);
}
