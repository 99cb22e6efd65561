#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "ExtraScript/SetupWarnings.h"
#include "ExtraScript/SkillSystem/SkillData.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// One pair of the bridge: a skill and the animator bool that mirrors it.
struct AnimatorSkillParam {
    const SkillData* skill = nullptr;
    std::string animatorBool;
};

/// Copies the skill store into animator bools at start (and whenever a scene runs "Refresh").
class AnimatorSkillBridge : public platform::Component {
public:
    /// Applied in order; a later entry naming the same bool decides it.
    std::vector<AnimatorSkillParam> parameters;

    void onCreate() override;
    void onStart() override;
    bool callOperation(std::string_view name) override;

    /// Sets every listed bool to whether its skill is unlocked.
    void Refresh();

private:
    platform::Ref<platform::Animator> animator;
    SetupWarnings warnings_;
};
