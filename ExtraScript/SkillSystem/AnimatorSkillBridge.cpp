/*
 * Mirrors unlocked skills into animator bools. The animator is fetched at creation and the first
 * copy happens at start; a later unlock reaches the animator only when Refresh runs again.
 */
#include "ExtraScript/SkillSystem/AnimatorSkillBridge.h"

#include "ExtraScript/SkillSystem/SkillManager.h"
#include "platform/core/GameObject.h"

using platform::Animator;

void AnimatorSkillBridge::onCreate() { animator = getComponent<Animator>(); }

void AnimatorSkillBridge::onStart() { Refresh(); }

void AnimatorSkillBridge::Refresh() {
    // Without the store or the animator nothing can be copied, so both checks leave the method,
    // while a faulty entry below is skipped on its own.
    if (!warnings_.require(SkillManager::Instance.alive(), "AnimatorSkillBridge", "SkillManager.Instance",
                           "no animator bool is set"))
        return;
    if (!warnings_.require(animator.alive(), "AnimatorSkillBridge", "animator", "no animator bool is set")) return;
    for (const AnimatorSkillParam& p : parameters) {
        // Several entries without a skill share one warning, because the field name is the same
        // for all of them.
        if (!warnings_.require(p.skill != nullptr, "AnimatorSkillBridge", "parameters[].skill", "that entry is skipped"))
            continue;
        if (!warnings_.require(!p.animatorBool.empty(), "AnimatorSkillBridge", "parameters[].animatorBool",
                               "that entry is skipped"))
            continue;
        animator->setBool(p.animatorBool, SkillManager::Instance->IsUnlocked(p.skill));
    }
}

bool AnimatorSkillBridge::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<AnimatorSkillBridge, 1> ops{{{{"Refresh", &AnimatorSkillBridge::Refresh}}}};
    return ops.call(this, name);
}
