/*
 * Shake stores the pose and the starting strength; onUpdate then offsets from that stored pose,
 * not from the last shaken one, so the jitter does not add up from frame to frame.
 */
#include "ExtraScript/CameraShakeAddon.h"

#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

using platform::Random;

void CameraShakeAddon::Shake() {
    MainCamera_OriginalPosition = transform().position();
    platform::Quaternion q = transform().rotation();
    MainCamera_OriginalRotation = {q.x, q.y, q.z, q.w};
    MainCamera_ShakeStrength = Intensity;
}

void CameraShakeAddon::onUpdate() {
    if (ShakeCamera) {
        Shake();
        ShakeCamera = false;
    }
    // Strength 0.02 falling by 0.001 a frame keeps the shake going for about 20 frames.
    if (!(MainCamera_ShakeStrength > 0.0f)) return;
    float s = MainCamera_ShakeStrength;
    transform().setPosition(MainCamera_OriginalPosition + Random::insideUnitSphere() * s);
    float rx = Random::range(-s, s);
    float ry = Random::range(-s, s);
    float rz = Random::range(-s, s);
    float rw = Random::range(-s, s);
    const RotationComponents& o = MainCamera_OriginalRotation;
    // Each component moves by a fifth of its random value: at strength 0.02, by at most 0.004.
    transform().setRotation(platform::Quaternion(o.x + 0.2f * rx, o.y + 0.2f * ry, o.z + 0.2f * rz, o.w + 0.2f * rw));
    MainCamera_ShakeStrength -= DecayTime;
}

bool CameraShakeAddon::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<CameraShakeAddon, 1> ops{{{{"Shake", &CameraShakeAddon::Shake}}}};
    return ops.call(this, name);
}
