#pragma once
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

class PhysicsWorld;
struct RigidBodyState;

/// A simulated body for the colliders of its own object. The first non-trigger collider of the object (other than
/// a character controller) gives its shape; the body's pose is written back to the transform after each physics
/// step. Joins the world in its creation step, leaves it when it stops being live.
class Rigidbody : public Component {
public:
    enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

    /// Mass in kilograms, read when the body joins the world and when it turns dynamic.
    float mass = 1.0f;

    Rigidbody() = default;
    ~Rigidbody() override;

    /// Linear velocity; setting it wakes the body.
    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    /// Angular velocity in radians per second; setting it wakes the body.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);
    /// Kinematic bodies are moved by code only and push dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    /// Whether the world's gravity acts on the body.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// Body pose; setting teleports body and transform at once.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    /// Moves the body to p during the next physics step (kinematic bodies sweep there; dynamic ones teleport).
    void movePosition(const Vector3& p);
    /// Turns the body to q during the next physics step.
    void moveRotation(const Quaternion& q);
    /// Adds a force (Force: N, Impulse: N s, VelocityChange: m/s, Acceleration: m/s^2); ignored while kinematic.
    void addForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    /// Puts the body to sleep until something wakes it.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    // Kept while the body is out of the world, handed to it when it joins.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Targets of movePosition/moveRotation for the next physics step.
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    PhysicsWorld* world_ = nullptr;   // set while registered
    RigidBodyState* state_ = nullptr;  // the world's record, opaque here
};

}  // namespace platform
