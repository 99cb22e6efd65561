#pragma once
#include "ExtraScript/SetupWarnings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GrappleAuto;
namespace platform {
class ScreenRect;
}

/// Keeps a screen-space marker on the grapple's hover point, as the main camera sees it; hidden when there is
/// no hover point or it lies behind that camera.
class GrappleReticleSimpleFollow : public platform::Component {
public:
    platform::Ref<GrappleAuto> source;
    platform::Ref<platform::ScreenRect> reticle;

    void onUpdate() override;

private:
    SetupWarnings warnings_;
};
