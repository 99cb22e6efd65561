#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

/// Turns the object about the vertical axis toward a direct target or the first active object on a named layer,
/// as a routine; started by a scene binding or by the player entering the trigger volume.
class RotateToLayerTarget : public platform::Component {
public:
    // Direct Target (Preferred for Dialogue)
    platform::Ref<platform::Transform> target;
    // Optional Layer Search (Fallback)
    std::string targetLayerName = "Player";
    // Settings
    /// Degrees per second.
    float rotationSpeed = 360.0f;
    bool useTrigger = false;

    /// Resolves the target and (re)starts the turn; without a target it warns and leaves a running turn alone.
    void RotateNow();

    void onTriggerEnter(platform::Collider& other) override;
    bool callOperation(std::string_view name) override;

private:
    platform::Transform* FindTargetByLayer() const;
    platform::Routine RotateYCoroutine(platform::Ref<platform::Transform> turnTarget);

    platform::RoutineHandle rotateRoutine;
};
