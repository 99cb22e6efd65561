#include "ExtraScript/FrameRateDisplay.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"

void FrameRateDisplay::onStart() { platform::Application::setTargetFrameRate(fps_val); }

void FrameRateDisplay::onUpdate() {
    deltaTime += (platform::Time::deltaTime() - deltaTime) * 0.1f;
    float f = 1.0f / deltaTime;
    if (!warnings_.require(fpsText.alive(), "FrameRateDisplay", "fpsText", "the frame rate is not shown")) return;
    // A long pause at time scale 0 runs the average down to 0; the label keeps its last text meanwhile.
    if (!std::isfinite(f)) {
        if (!infiniteReported_) {
            platform::Log::warning("FrameRateDisplay: the smoothed frame time is 0; the frame rate text is left unchanged.");
            infiniteReported_ = true;
        }
        return;
    }
    infiniteReported_ = false;
    fpsText->text = "FPS: " + platform::TextFormat::fixed(f, 0);
}
