#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

/// Level utility: jumps the rigid body of its own object to a target transform, optionally taking its rotation
/// and dropping its velocity.
class RigidbodyTeleporter : public platform::Component {
public:
    // Settings
    bool matchRotation = true;
    bool resetVelocity = true;

    /// Teleports the body to the target's world pose; an absent target or a missing body warns and changes nothing.
    void TeleportTo(platform::Ref<platform::Transform> targetPoint);

    void onCreate() override;

private:
    platform::Ref<platform::Rigidbody> rb;
};
