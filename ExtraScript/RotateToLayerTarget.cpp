/*
 * Turns an object to face a target over several frames, changing only its heading. RotateNow picks
 * the target, replaces a turn already under way and starts the routine. The routine reads both
 * positions anew each frame and ends once the heading is close enough, the target is gone or the
 * two stand at nearly the same spot.
 */
#include "ExtraScript/RotateToLayerTarget.h"

#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

using platform::Quaternion;
using platform::Vector3;

void RotateToLayerTarget::RotateNow() {
    platform::Transform* found = target ? target.get() : FindTargetByLayer();
    if (!found) {
        platform::Log::warning("No target found to rotate towards.");
        return;
    }
    // The handle is never cleared, so this may stop a finished turn, which does nothing.
    if (rotateRoutine.isSet()) stopRoutine(rotateRoutine);
    // The earlier turn is stopped first because two routines would both write the rotation.
    rotateRoutine = startRoutine(RotateYCoroutine(found));
}

platform::Transform* RotateToLayerTarget::FindTargetByLayer() const {
    int layer = platform::LayerMask::nameToLayer(targetLayerName);
    // A negative index means the name matches no layer.
    if (layer < 0) return nullptr;
    for (const auto& object : gameObject().engine().objects()) {
        if (!object || object->isDestroyed() || !object->activeInHierarchy()) continue;
        // The first match in the engine's object order wins, not the nearest one.
        if (object->layer() == layer) return &object->transform();
    }
    return nullptr;
}

platform::Routine RotateToLayerTarget::RotateYCoroutine(platform::Ref<platform::Transform> turnTarget) {
    for (;;) {
        // Checked on every pass, since the target may be destroyed while the routine waits for the
        // next frame.
        if (!turnTarget) co_return;
        platform::Transform& self = transform();
        Vector3 own = self.position();
        Vector3 to = turnTarget->position();
        // Height is dropped so the goal is a pure heading. The squared limit below means about
        // 0.03 units apart on the ground, where no direction can be relied on.
        Vector3 d{to.x - own.x, 0, to.z - own.z};
        if (d.sqrMagnitude() < 0.001f) co_return;
        Quaternion goal = Quaternion::lookRotation(d, Vector3::up());
        // At 360 degrees per second and 0.02 s frames a step is 7.2 degrees, so a quarter turn
        // takes 13 steps.
        Quaternion turned = Quaternion::rotateTowards(self.rotation(), goal, rotationSpeed * platform::Time::deltaTime());
        // Only the heading is kept: a tilted object stands upright from the first step.
        self.setRotation(Quaternion::euler(0, turned.eulerAngles().y, 0));
        // The turn may end up to one degree short; it is not snapped to the goal.
        if (Quaternion::angle(self.rotation(), goal) < 1.0f) co_return;
        co_await platform::nextFrame();
    }
}

void RotateToLayerTarget::onTriggerEnter(platform::Collider& other) {
    if (useTrigger && other.gameObject().compareTag("Player")) RotateNow();
}

bool RotateToLayerTarget::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<RotateToLayerTarget, 1> ops{{{{"RotateNow", &RotateToLayerTarget::RotateNow}}}};
    return ops.call(this, name);
}
