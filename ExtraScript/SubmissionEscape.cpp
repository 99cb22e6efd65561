/*
 * Runs a tap meter that drains over time and completes an escape when it is full. StartCondition
 * and StopCondition both go through reset, which clears the state and the animator bools; onUpdate
 * then drains, adds taps and detects completion. Once completed, the meter stands still until one
 * of the two is called again.
 */
#include "ExtraScript/SubmissionEscape.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"
#include "platform/ui/GuiLabels.h"

using namespace platform;

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }
}  // namespace

float SubmissionEscape::Progress01() const {
    // A target of 0 or less has no scale: the meter reads full once the escape completed.
    if (target <= 0) return completed ? 1.0f : 0.0f;
    return std::clamp(progress / target, 0.0f, 1.0f);
}

void SubmissionEscape::onCreate() {
    enemyAnimator = getComponent<Animator>();
    // The player is looked up only here, so one that appears later gets no escape bool from this
    // component.
    if (GameObject* player = gameObject().engine().findWithTag("Player"))
        playerAnimator = player->getComponent<Animator>();
    else if (debug)
        Log::warning("[SubmissionEscape] Player not found!");
}

void SubmissionEscape::onUpdate() {
    if (!active || completed) return;
    // Draining comes before the tap, so a tap counts in full in its frame. At 95 with the default
    // settings, a 0.02 s frame drains to 94.9, and a tap then reaches 104.9, which is capped at
    // 100 and completes.
    progress = std::max(progress - drainSpeed * Time::deltaTime(), 0.0f);
    if (!tapKey.GetButtonDown()) return;
    progress = std::min(progress + tapPower, target);
    if (debug)
        Log::info("[SubmissionEscape] Progress : " + TextFormat::fixed(progress, 1) + "/" + TextFormat::number(target));
    // The cap above makes a full meter equal to target exactly. With a target of 0 the first tap
    // completes, since 0 is not below 0.
    if (progress < target) return;

    completed = true;
    if (debug) Log::info("[SubmissionEscape] ESCAPE!");
    if (enemyAnimator) enemyAnimator->setBool(escapeBool, true);
    if (playerAnimator) playerAnimator->setBool(escapeBool, true);
    // The player's line reads the fixed parameter name, whatever escapeBool says.
    if (playerAnimator) Log::info(std::string("Player bool = ") + boolText(playerAnimator->getBool("SubmissionEscape")));
    // Raised last, so listeners find Completed() true and the bools set, and a listener that calls
    // StartCondition is not overwritten afterwards.
    OnCompleted.invoke();
}

void SubmissionEscape::reset(bool on, const char* line) {
    active = on;
    completed = false;
    progress = 0;
    if (enemyAnimator) enemyAnimator->setBool(escapeBool, false);
    if (playerAnimator) playerAnimator->setBool(escapeBool, false);
    if (debug) Log::info(line);
}

void SubmissionEscape::StartCondition() { reset(true, "[SubmissionEscape] Started"); }

void SubmissionEscape::StopCondition() { reset(false, "[SubmissionEscape] Stopped"); }

void SubmissionEscape::onGuiPass() {
    if (!debug) return;
    labelText_.assign("Active : ").append(boolText(active));
    GuiLabels::label(10, 10, 350, 20, labelText_);
    labelText_.assign("Completed : ").append(boolText(completed));
    GuiLabels::label(10, 30, 350, 20, labelText_);
    labelText_.assign("Progress : ").append(TextFormat::fixed(progress, 1)).append("/").append(TextFormat::number(target));
    GuiLabels::label(10, 50, 350, 20, labelText_);
}

bool SubmissionEscape::callOperation(std::string_view name) {
    static constexpr OperationTable<SubmissionEscape, 2> ops{
        {{{"StartCondition", &SubmissionEscape::StartCondition}, {"StopCondition", &SubmissionEscape::StopCondition}}}};
    return ops.call(this, name);
}
