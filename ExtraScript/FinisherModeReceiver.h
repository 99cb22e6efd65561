#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

/// Answers the messages "EnterFinisherMode" and "ExitFinisherMode" for one character.
class FinisherModeReceiver : public platform::Component {
public:
    // Scripts To Disable During Finisher
    std::vector<platform::Ref<platform::Component>> scriptsToDisable;
    // Optional Rigidbody Lock
    platform::Ref<platform::Rigidbody> rb;
    platform::EventHook<> OnExitFinisher;
    platform::EventHook<> OnEnterFinisher;
    platform::Ref<platform::CapsuleCollider> capsule;

    void EnterFinisherMode();
    void ExitFinisherMode();
    /// Keeps the character frozen: leaving finisher mode does nothing until the next enter.
    void FreezePermanently() { stayFrozen = true; }
    bool isFrozenForGood() const { return stayFrozen; }

    void onCreate() override;
    bool callOperation(std::string_view name) override;

private:
    bool stayFrozen = false;
};
