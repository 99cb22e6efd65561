/*
 * Two named operations share one setter, which writes the animator flag or, without a live
 * animator, leaves it alone; nothing here clears the flag on a timer.
 */
#include "ExtraScript/EnemyParry.h"

void EnemyParry::SetParriedTrue() { setParried(true); }

void EnemyParry::ResetParried() { setParried(false); }

void EnemyParry::setParried(bool value) {
    if (!warnings_.require(anim.alive(), "EnemyParry", "anim", "\"WasParried\" is not changed")) return;
    anim->setBool("WasParried", value);
}

bool EnemyParry::callOperation(std::string_view name) {
    static constexpr platform::OperationTable<EnemyParry, 2> ops{
        {{{"SetParriedTrue", &EnemyParry::SetParriedTrue}, {"ResetParried", &EnemyParry::ResetParried}}}};
    return ops.call(this, name);
}
