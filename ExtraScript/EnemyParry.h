#pragma once
#include <string_view>

#include "ExtraScript/SetupWarnings.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// Raises and clears the enemy animator's "WasParried" bool; scenes bind both operations.
class EnemyParry : public platform::Component {
public:
    platform::Ref<platform::Animator> anim;

    void SetParriedTrue();
    void ResetParried();

    bool callOperation(std::string_view name) override;

private:
    void setParried(bool value);
    SetupWarnings warnings_;
};
