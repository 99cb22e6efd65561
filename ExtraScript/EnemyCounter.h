#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// Counts down the tracked enemies of an encounter, shows "remaining/total" in a label and raises its event
/// once when none are left.
class EnemyCounter : public platform::Component {
public:
    /// Assign all tracked objects here; entries may be unset.
    std::vector<platform::Ref<platform::GameObject>> enemies;
    /// Legacy UI Text; optional.
    platform::Ref<platform::Text> counterText;
    std::string prefix = "Enemies Left:";
    /// {0} is the remaining count, {1} the total.
    std::string format = "{0}/{1}";
    /// Event triggered when count reaches zero (at most once).
    platform::EventHook<> onAllEnemiesDefeated;

    /// Counts one defeat.
    void SubtractEnemy();
    /// Recounts the tracked objects that still exist.
    void CheckForDestroyedEnemies();
    int GetRemainingEnemies() const { return remainingEnemies; }
    int GetTotalEnemies() const { return totalEnemies; }

    void onStart() override;
    bool callOperation(std::string_view name) override;

private:
    void UpdateCounterText();

    int totalEnemies = 0;
    int remainingEnemies = 0;
    bool eventTriggered = false;
};
