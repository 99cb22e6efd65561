#include "ExtraScript/FPSManager.h"

#include <cmath>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

using platform::Log;

void FPSManager::onStart() {
    if (!fpsDropdown) return;
    if (fpsDropdown->options.empty()) fpsDropdown->addOptions({"30 FPS", "60 FPS", "90 FPS", "Unlimited"});
    // The dropdown may outlive this component, so the listener holds a handle, not a pointer.
    platform::Ref<FPSManager> self(this);
    fpsDropdown->onValueChanged.addListener([self](int index) {
        if (FPSManager* m = self.get()) m->OnFPSDropdownChanged(index);
    });
}

void FPSManager::onUpdate() {
    deltaTime += (platform::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (!fpsText) return;
    float rate = 1.0f / deltaTime;
    // A zero average (zero first frames) has no finite rate, and a tiny one (zero frames after normal ones run
    // it down but never quite to 0) none that fits the count; the label keeps its last text until one comes.
    if (!std::isfinite(rate) || rate >= 2147483520.0f) {
        unshown_.report("FPSManager", deltaTime);
        return;
    }
    unshown_.shown();
    fpsText->text = std::to_string(platform::Mathf::roundToInt(rate)) + " FPS";
}

void FPSManager::OnFPSDropdownChanged(int index) {
    switch (index) {
        case 0: SetFPS(30); break;
        case 1: SetFPS(60); break;
        case 2: SetFPS(90); break;
        case 3: UnlockFPS(); break;
        default: break;
    }
}

void FPSManager::SetFPS(int targetFPS) {
    platform::Application::setTargetFrameRate(targetFPS);
    Log::info("Target FPS set to " + std::to_string(targetFPS));
}

void FPSManager::UnlockFPS() {
    platform::Application::setTargetFrameRate(-1);
    Log::info("FPS unlocked");
}
