/*
 * Holds an enemy still while it is carried. `onCreate` gathers the bodies, capsule and animator;
 * `EnterGrapple` saves the move set, faces the player and switches off scripts, physics and
 * capsule; `ExitGrapple` writes the saved move set back and hands control to the scripts again. In
 * between, `onUpdate` keeps the grappled move set in place.
 */
#include "ExtraScript/FightGrappple/GrappleReceiver.h"

#include "platform/core/GameObject.h"

using namespace platform;

void GrappleReceiver::onCreate() {
    rootRB = getComponent<Rigidbody>();
    ragdollBodies.clear();
    // The search can also return the root body, which is why later loops compare each entry with
    // `rootRB`.
    for (Rigidbody* body : gameObject().getComponentsInChildren<Rigidbody>()) ragdollBodies.emplace_back(body);
    enemyCapsule = getComponent<CapsuleCollider>();
    animator = getComponentInChildren<Animator>();
}

void GrappleReceiver::EnterGrapple(Transform& player) {
    // Must be read before `isGrappled` is set, since updates then overwrite this parameter with 5.
    if (animator) originalMoveSet = animator->getFloat("MoveSet_ID");
    Vector3 own = transform().position();
    Vector3 p = player.position();
    Vector3 flat{p.x - own.x, 0.0f, p.z - own.z};
    // Height is dropped to keep the enemy upright, and a player on the same spot gives no
    // direction to face.
    if (flat != Vector3::zero()) transform().setRotation(Quaternion::lookRotation(flat));
    ToggleScripts(false);
    if (rootRB) {
        rootRB->setVelocity(Vector3::zero());
        rootRB->setAngularVelocity(Vector3::zero());
        rootRB->setKinematic(true);
    }
    for (auto& body : ragdollBodies)
        if (body && body != rootRB) body->setKinematic(true);
    if (enemyCapsule) enemyCapsule->setEnabled(false);
    isGrappled = true;
}

void GrappleReceiver::ExitGrapple() {
    if (animator) animator->setFloat("MoveSet_ID", originalMoveSet);
    ToggleScripts(true);
    if (rootRB) rootRB->setKinematic(false);
    // Only the root body becomes dynamic again; the others stay kinematic, so the enemy moves as
    // one piece.
    for (auto& body : ragdollBodies)
        if (body && body != rootRB) body->setKinematic(true);
    if (enemyCapsule) enemyCapsule->setEnabled(true);
    isGrappled = false;
    // Raised last, so listeners see the enemy already released.
    OnExitGrapple.invoke();
}

void GrappleReceiver::onUpdate() {
    if (isGrappled && animator) {
        animator->setFloat("MoveSet_ID", 5.0f);
        OnGrappled.invoke();
    }
}

void GrappleReceiver::ToggleScripts(bool state) {
    for (auto& script : scriptsToToggle)
        if (script) script->setEnabled(state);
}

bool GrappleReceiver::callOperation(std::string_view name) {
    static constexpr OperationTable<GrappleReceiver, 1> ops{{{{"ExitGrapple", &GrappleReceiver::ExitGrapple}}}};
    return ops.call(this, name);
}
