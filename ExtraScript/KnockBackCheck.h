#pragma once
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

/// From StartChecking on, casts a sphere once per frame against the direction of travel (or behind the
/// object when it is nearly still); the first obstacle met raises onHitObstacle and ends the check.
class KnockBackCheck : public platform::Component {
public:
    float checkDistance = 1.2f;
    float sphereRadius = 0.4f;
    platform::LayerMask obstacleLayer;
    /// Where the cast starts; without it, 0.5 above the object's position.
    platform::Ref<platform::Transform> checkOrigin;
    /// Raised once when a check finds an obstacle.
    platform::EventHook<> onHitObstacle;

    /// Starts a check unless one runs.
    void StartChecking();
    /// Ends the running check without an event.
    void StopChecking();

    void onCreate() override;
    bool callOperation(std::string_view name) override;

    bool checking() const { return isChecking; }

private:
    platform::Routine CheckRoutine(int generation);
    void CheckForObstacle();

    platform::Ref<platform::Rigidbody> rb;
    bool isChecking = false;
    bool hasTriggered = false;
    platform::RoutineHandle checkRoutine;
    // Tells the routine of the current check from one left over by an earlier check that is still winding down.
    int checkGeneration = 0;
};
