#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace platform {

class Animator;

/// A minimal enemy brain: chases its target on the ground plane until within combatRange(), and there, when not
/// attacking and the game clock has reached attackTimer, asks canAttack() (every frame it considers an attack)
/// and attacks: plays attackState, counts down attackCount, and after attackDuration seconds of game time ends
/// the attack with OnDisableAttack() and a new random attackTimer. Nothing runs while ragdolled or switched off.
class CombatAIController : public Component {
public:
    /// Game-clock time before which no attack starts.
    float attackTimer = 0;
    /// While true the controller does nothing (the body is limp).
    bool ragdolled = false;
    /// Attacks left in the current sequence (filled at start, refilled when a sequence is used up).
    int attackCount = 0;
    /// Own distance to the target at which it stops and fights.
    float combatDistance = 2;
    /// Chase speed in metres per second.
    float moveSpeed = 2;
    /// Range of the random wait after an attack, in seconds of game time.
    float minTimeBetweenAttacks = 1.5f;
    float maxTimeBetweenAttacks = 3;
    /// Attacks in one sequence.
    int attacksPerSequence = 1;
    /// Animator state played for an attack.
    std::string attackState = "Attack";
    /// Seconds of game time an attack lasts.
    float attackDuration = 0.8f;
    /// Taken from the object or its children at start when null; optional.
    Animator* animator = nullptr;
    /// The object tagged "Player", found at start when null. A destroyed target counts as null.
    Transform* target = nullptr;

    /// True from the start of an attack until OnDisableAttack.
    bool isAttacking() const { return attacking_; }

    /// Finds the animator and target; derived classes call it from their own onStart.
    void onStart() override;
    /// Distance within which the controller stops chasing and considers attacking.
    virtual float combatRange() const { return combatDistance; }
    /// Asked each frame an attack is considered; the attack starts only when true. The template's own rule: the
    /// attack timer is below the game clock, not ragdolled, and attacks are left in the sequence.
    virtual bool canAttack();
    /// Called when an attack ends.
    virtual void OnDisableAttack() {}
    /// Drops the attack in progress.
    void onDestroy() override;
    /// Switching the controller off ends an attack in progress (OnDisableAttack runs), so nothing waits on it.
    void onDisable() override;

    /// Chase, consider and run attacks (stage 4).
    void onUpdate() override;

protected:
    /// Applies one frame's chase motion; moves the transform directly.
    virtual void applyMotion(const Vector3& delta);

private:
    void refreshReferences();
    void face(const Vector3& toTarget, float distance);
    void startAttack(float now);
    void endAttack();

    bool attacking_ = false;
    float attackEndTime_ = 0;
    // The last turn: the direction it faced and the local rotation it left, valid while the transform is a root;
    // and the offset the direction was last divided from.
    bool faced_ = false;
    Vector3 facedDirection_;
    Quaternion facedRotation_;
    Vector3 facedOffset_;
    Transform* targetSeen_ = nullptr;
    Ref<Transform> targetRef_;
    Animator* animatorSeen_ = nullptr;
    Ref<Animator> animatorRef_;
};

}  // namespace platform
