#pragma once
#include <string_view>

#include "ExtraScript/SetupWarnings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/template/MovementController.h"

class AutoLockOnClosestEnemy;

/// Beside AutoLockOnClosestEnemy on the player: the scene-bound freeFlow snaps a standing player onto the
/// locked enemy when it is more than 1.5 units away.
class FreeFlow : public platform::Component {
public:
    /// The snap lasts timeTake x frame time seconds.
    float timeTake = 0.02f;

    void freeFlow();

    void onStart() override;
    bool callOperation(std::string_view name) override;

private:
    platform::Ref<platform::MovementController> tpController;
    platform::Ref<AutoLockOnClosestEnemy> autoLockOnClosestEnemy;
    SetupWarnings warnings_;
};
