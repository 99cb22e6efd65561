/*
 * Entering finisher mode disables the listed scripts, stops the body and turns the capsule off;
 * leaving reverses this unless `stayFrozen` is set.
 */
#include "ExtraScript/FinisherModeReceiver.h"

#include "platform/core/GameObject.h"

using namespace platform;

void FinisherModeReceiver::onCreate() {
    // A body assigned beforehand is kept; the lookup only fills a gap.
    if (!rb) rb = getComponent<Rigidbody>();
    if (!capsule) capsule = getComponent<CapsuleCollider>();
}

void FinisherModeReceiver::EnterFinisherMode() {
    // Entering clears the flag, so `FreezePermanently` takes effect only when called after this
    // method.
    stayFrozen = false;
    // The hook comes before the freeze, so listeners run while scripts and physics are still as
    // they were.
    OnEnterFinisher.invoke();
    for (auto& script : scriptsToDisable)
        if (script) script->setEnabled(false);
    if (rb) {
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
        rb->setKinematic(true);
    }
    if (capsule) capsule->setEnabled(false);
}

void FinisherModeReceiver::ExitFinisherMode() {
    if (stayFrozen) return;
    OnExitFinisher.invoke();
    for (auto& script : scriptsToDisable)
        if (script) script->setEnabled(true);
    if (rb) rb->setKinematic(false);
    if (capsule) capsule->setEnabled(true);
}

bool FinisherModeReceiver::callOperation(std::string_view name) {
    static constexpr OperationTable<FinisherModeReceiver, 3> ops{
        {{{"EnterFinisherMode", &FinisherModeReceiver::EnterFinisherMode},
          {"ExitFinisherMode", &FinisherModeReceiver::ExitFinisherMode},
          {"FreezePermanently", &FinisherModeReceiver::FreezePermanently}}}};
    return ops.call(this, name);
}
