/*
 * Checks how an outfit list shows one entry at a time and reports its index, and that a T-pose
 * component leaves its object alone. The fixture builds a character with a list of separate outfit
 * objects, whose active flags tell which one is shown. Nothing is selected until the first step,
 * which picks index 0; after that the tests select by index and compare flags, current index and
 * log.
 */
#include <gtest/gtest.h>

#include "ExtraScript/OutfitManager.h"
#include "ExtraScript/TPoseApplier.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
// Counts activations, so switching an outfit off and on again can be told from leaving it alone,
// which the active flag cannot show.
struct Switches : Component {
    int enables = 0, disables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

class OutfitManagerTest : public EngineFixture {
protected:
    OutfitManager& withOutfits(int n) {
        auto& m = make("character").addComponent<OutfitManager>();
        for (int i = 0; i < n; ++i) {
            auto& o = make("outfit" + std::to_string(i));
            o.addComponent<Switches>();
            m.outfits.emplace_back(o);
        }
        return m;
    }
    std::vector<bool> shown(const OutfitManager& m) const {
        std::vector<bool> out;
        // An empty or destroyed slot reads as not shown instead of being left out, so positions in
        // the result match the list's indexes.
        for (auto& o : m.outfits) out.push_back(o && o->activeSelf());
        return out;
    }
};
}  // namespace

TEST_F(OutfitManagerTest, StartShowsTheFirstOutfitAndSelectionSwitchesByIndex) {
    auto& m = withOutfits(3);
    // Before the first step the index is -1, the same value an empty list keeps.
    EXPECT_EQ(m.GetCurrentOutfit(), -1);
    step();
    EXPECT_EQ(shown(m), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m.GetCurrentOutfit(), 0);
    m.SelectOutfit(2);
    EXPECT_EQ(shown(m), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(m.GetCurrentOutfit(), 2);
}

TEST_F(OutfitManagerTest, EmptyListChangesNothing) {
    auto& m = withOutfits(0);
    step();
    EXPECT_EQ(m.GetCurrentOutfit(), -1);
}

TEST_F(OutfitManagerTest, IndexOutsideTheListIsIgnoredSilently) {
    auto& m = withOutfits(2);
    step();
    m.SelectOutfit(1);
    m.SelectOutfit(-1);
    m.SelectOutfit(2);
    EXPECT_EQ(shown(m), (std::vector<bool>{false, true}));
    EXPECT_EQ(m.GetCurrentOutfit(), 1);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(OutfitManagerTest, SelectingTheShownOutfitSwitchesItOffAndOn) {
    auto& m = withOutfits(2);
    step();
    auto* s = m.outfits[0]->getComponent<Switches>();
    // Starting has already switched outfits, so the test compares against the counts as they stand
    // now.
    int enables = s->enables, disables = s->disables;
    m.SelectOutfit(0);
    EXPECT_EQ(s->enables, enables + 1);
    EXPECT_EQ(s->disables, disables + 1);
    EXPECT_EQ(shown(m), (std::vector<bool>{true, false}));
}

TEST_F(OutfitManagerTest, DestroyedOutfitElsewhereIsSkippedWhileSwitchingOff) {
    auto& m = withOutfits(3);
    step();
    engine.destroy(*m.outfits[1]);
    step();
    m.SelectOutfit(2);
    EXPECT_EQ(shown(m), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(m.GetCurrentOutfit(), 2);
}

TEST_F(OutfitManagerTest, EmptyOrDestroyedChosenSlotWarnsAndKeepsTheCurrentOutfit) {
    auto& m = withOutfits(3);
    // The list becomes outfit0, empty, outfit1, outfit2, so index 3 is the last real outfit and
    // index 2 is outfit1.
    m.outfits.insert(m.outfits.begin() + 1, Ref<GameObject>());
    step();
    m.SelectOutfit(3);
    m.SelectOutfit(1);
    engine.destroy(*m.outfits[2]);
    // No step runs after the destroy: a destroyed object counts as an empty slot straight away.
    // The refusal also comes before anything is switched off, so slot 3 stays shown.
    m.SelectOutfit(2);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"OutfitManager: outfit slot 1 is empty; the outfit is unchanged.",
                                                        "OutfitManager: outfit slot 2 is empty; the outfit is unchanged."}));
    EXPECT_EQ(shown(m), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(m.GetCurrentOutfit(), 3);
}

TEST_F(OutfitManagerTest, TPoseApplierHasNoEffect) {
    auto& go = make("rig");
    go.transform().setPosition({1, 2, 3});
    go.addComponent<TPoseApplier>();
    step(3);
    EXPECT_TRUE(go.transform().position() == Vector3(1, 2, 3));
    EXPECT_TRUE(log.entries().empty());
}
