/*
 * Checks that the parry component raises and clears the animator's "WasParried" flag, both through
 * direct calls and through operations called by name. The fixture puts the component and an
 * Animator on one enemy and steps once, so each test begins with a created component.
 */
#include "ExtraScript/EnemyParry.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace platform;

namespace {
class EnemyParryTest : public EngineFixture {
protected:
    EnemyParry* parry = nullptr;
    Animator* anim = nullptr;
    void SetUp() override {
        auto& enemy = make("Enemy");
        anim = &enemy.addComponent<Animator>();
        parry = &enemy.addComponent<EnemyParry>();
        parry->anim = anim;
        step();
    }
};
}  // namespace

TEST_F(EnemyParryTest, RaiseAndResetAreIdempotent) {
    parry->SetParriedTrue();
    parry->SetParriedTrue();
    EXPECT_TRUE(anim->getBool("WasParried"));
    EXPECT_TRUE(parry->callOperation("ResetParried"));
    parry->ResetParried();
    EXPECT_FALSE(anim->getBool("WasParried"));
    EXPECT_TRUE(parry->callOperation("SetParriedTrue"));
    EXPECT_TRUE(anim->getBool("WasParried"));
}

TEST_F(EnemyParryTest, MissingAnimatorWarnsOnceAndChangesNothing) {
    parry->anim = nullptr;
    parry->SetParriedTrue();
    parry->ResetParried();
    // Both calls ran without an animator, yet one warning is expected: the second call stays
    // silent.
    EXPECT_EQ(log.warnings(),
              (std::vector<std::string>{"EnemyParry: 'anim' is not set; \"WasParried\" is not changed."}));
    EXPECT_FALSE(anim->getBool("WasParried"));
    parry->anim = anim;
    engine.destroy(*anim);
    parry->SetParriedTrue();  // a destroyed animator counts as unset
    EXPECT_EQ(log.warnings().size(), 1u);
}
