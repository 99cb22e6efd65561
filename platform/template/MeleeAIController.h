#pragma once

#include "platform/template/CombatAIController.h"

namespace platform {

/// The close-combat enemy the game extends: walks up to its target and strikes with attackState.
class MeleeAIController : public CombatAIController {
public:
    /// Settings keep the CombatAIController defaults.
    MeleeAIController() = default;
};

}  // namespace platform
