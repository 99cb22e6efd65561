#pragma once
#include <string>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"
#include "platform/template/ControlBinding.h"

/// The button-mash escape from a submission hold, on the holding enemy: while active the meter drains and each
/// tap adds `tapPower`; reaching `target` sets the escape bool on both animators and raises OnCompleted.
/// Scenes run "StartCondition" and "StopCondition".
class SubmissionEscape : public platform::Component {
public:
    platform::ControlBinding tapKey{"E", "A", "A"};
    bool active = false;
    float tapPower = 10;
    /// Units per second of game time.
    float drainSpeed = 5;
    /// Completes the escape; also the meter's cap.
    float target = 100;
    std::string escapeBool = "SubmissionEscape";
    /// Log lines and on-screen labels.
    bool debug = true;
    platform::EventHook<> OnCompleted;

    bool Completed() const { return completed; }
    /// The meter from 0 to 1.
    float Progress01() const;
    /// Activates the meter from 0 and clears the escape bool.
    void StartCondition();
    /// Deactivates the meter at 0 and clears the escape bool.
    void StopCondition();

    void onCreate() override;
    void onUpdate() override;
    void onGuiPass() override;
    bool callOperation(std::string_view name) override;

private:
    void reset(bool on, const char* line);

    float progress = 0;
    bool completed = false;
    platform::Ref<platform::Animator> enemyAnimator;
    platform::Ref<platform::Animator> playerAnimator;
    std::string labelText_;  // reused by the UI pass so steady frames do not allocate
};
