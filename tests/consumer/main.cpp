// Builds a scene with one game component and runs one frame through the libraries of the checkout.
#include <cstdio>

#include "ExtraScript/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

int main() {
    platform::Engine engine;
    platform::GameObject& camera = engine.createObject("Camera");
    CameraShake& shake = camera.addComponent<CameraShake>();
    engine.frame(1.0f / 60.0f);
    shake.ShakeCamera();
    if (platform::Time::frameCount() != 1 || !shake.shaking()) {
        std::fprintf(stderr, "consumer: the frame did not run the scene\n");
        return 1;
    }
    std::puts("consumer: one frame of a scene with one component ran");
    return 0;
}
