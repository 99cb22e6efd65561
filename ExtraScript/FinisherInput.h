#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/template/ControlBinding.h"

class FinisherSpot;
class GrappleController;

/// The finisher button: hands the player and the carried enemy to the spot the player stands in.
class FinisherInput : public platform::Component {
public:
    platform::ControlBinding input{"E", "A", "A"};

    /// A spot reports the player's entry.
    void SetFinisherSpot(FinisherSpot& spot);
    /// A spot reports the player's exit; forgets it only when it is the current one.
    void ClearFinisherSpot(FinisherSpot& spot);
    platform::Ref<FinisherSpot> currentSpotRef() const { return currentSpot; }

    void onStart() override;
    void onUpdate() override;

private:
    void TryFinisher();

    platform::Ref<GrappleController> grapple;
    platform::Ref<FinisherSpot> currentSpot;
};
