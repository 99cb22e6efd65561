/*
 * Checks a counter that shows how many listed objects are left and raises an event once when none
 * remain. The first engine step takes the total from the list and writes the label. After that the
 * count changes in two ways: SubtractEnemy lowers it by one, while CheckForDestroyedEnemies
 * replaces it with the number of objects that still exist. Once the event has been raised,
 * subtractions are refused for good.
 */
#include "ExtraScript/EnemyCounter.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace platform;

namespace {
class EnemyCounterTest : public EngineFixture {
protected:
    EnemyCounter* counter = nullptr;
    Text* label = nullptr;
    std::vector<GameObject*> tracked;
    int events = 0;

    // Builds the counter with `count` tracked objects; entries listed in `unset` stay empty.
    void build(int count, std::vector<int> unset = {}, bool withLabel = true) {
        auto& go = make("Counter");
        counter = &go.addComponent<EnemyCounter>();
        if (withLabel) {
            label = &make("Label").addComponent<Text>();
            counter->counterText = label;
        }
        for (int i = 0; i < count; ++i) {
            bool empty = std::find(unset.begin(), unset.end(), i) != unset.end();
            GameObject* e = empty ? nullptr : &make("Enemy" + std::to_string(i));
            // Empty entries are stored here as well, so an index means the same object in both
            // lists.
            tracked.push_back(e);
            counter->enemies.push_back(e);
        }
        counter->onAllEnemiesDefeated.addListener([this] { ++events; });
        // The counter initialises in this step, so its list, label and listener must be set before
        // it.
        step();
    }
};
}  // namespace

TEST_F(EnemyCounterTest, EmptyListShowsZeroOfZeroAndNeverRaisesTheEvent) {
    build(0);
    EXPECT_EQ(label->text, "Enemies Left: 0/0");
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"Counter initialized with 0 objects."}));
    counter->SubtractEnemy();
    // The recount finds nothing left, yet an empty list never counts as defeated.
    counter->CheckForDestroyedEnemies();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(log.infos().size(), 1u);
}

TEST_F(EnemyCounterTest, FiveSubtractionsCountDownLogEachAndRaiseTheEventOnce) {
    build(5);
    EXPECT_EQ(label->text, "Enemies Left: 5/5");
    log.clear();
    // The sixth call still returns true, but it adds no log line and raises no second event.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(counter->callOperation("SubtractEnemy"));
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"Remaining: 4", "Remaining: 3", "Remaining: 2", "Remaining: 1",
                                                     "Remaining: 0", "All counted objects removed!"}));
    EXPECT_EQ(events, 1);
    EXPECT_EQ(label->text, "Enemies Left: 0/5");
    EXPECT_EQ(counter->GetRemainingEnemies(), 0);
    EXPECT_EQ(counter->GetTotalEnemies(), 5);
}

TEST_F(EnemyCounterTest, UnsetEntryCountsInTheTotalButNotInARecount) {
    build(5, {2});
    EXPECT_EQ(log.infos(), (std::vector<std::string>{"Counter initialized with 5 objects."}));
    log.clear();
    counter->CheckForDestroyedEnemies();
    // The total of 5 is the list size, empty entry included; the recount sees just the 4 objects
    // that exist.
    EXPECT_EQ(label->text, "Enemies Left: 4/5");
    EXPECT_TRUE(log.infos().empty());
}

TEST_F(EnemyCounterTest, RecountAfterSubtractionsSetsTheCountBackUp) {
    build(5);
    counter->SubtractEnemy();
    counter->SubtractEnemy();
    // Two subtractions gave 3, but no object was destroyed, so the recount overwrites that with 5.
    counter->CheckForDestroyedEnemies();
    EXPECT_EQ(counter->GetRemainingEnemies(), 5);
    EXPECT_EQ(label->text, "Enemies Left: 5/5");
}

TEST_F(EnemyCounterTest, RecountAfterTheLastTrackedObjectIsDestroyedRaisesTheEventOnce) {
    build(2);
    engine.destroy(*tracked[0]);
    counter->CheckForDestroyedEnemies();
    EXPECT_EQ(events, 0);
    engine.destroy(*tracked[1]);
    EXPECT_TRUE(counter->callOperation("CheckForDestroyedEnemies"));
    EXPECT_EQ(label->text, "Enemies Left: 0/2");
    EXPECT_EQ(events, 1);
    counter->CheckForDestroyedEnemies();
    EXPECT_EQ(events, 1);
}

TEST_F(EnemyCounterTest, DoneCounterStillRecountsButNeverRaisesAgainAndRefusesSubtractions) {
    build(1);
    counter->SubtractEnemy();
    ASSERT_EQ(events, 1);
    counter->CheckForDestroyedEnemies();  // the object still exists
    EXPECT_EQ(label->text, "Enemies Left: 1/1");
    log.clear();
    counter->SubtractEnemy();
    // The recount brought the number back to 1 but did not reopen the counter, so the subtraction
    // has no effect.
    EXPECT_EQ(counter->GetRemainingEnemies(), 1);
    EXPECT_TRUE(log.infos().empty());
    engine.destroy(*tracked[0]);
    counter->CheckForDestroyedEnemies();
    EXPECT_EQ(events, 1);
}

TEST_F(EnemyCounterTest, WorksWithoutALabel) {
    build(1, {}, false);
    counter->SubtractEnemy();
    EXPECT_EQ(events, 1);
}

TEST_F(EnemyCounterTest, FormatItemsOtherThanTheTwoCountsAreKeptAsWritten) {
    auto& go = make("Counter");
    counter = &go.addComponent<EnemyCounter>();
    label = &make("Label").addComponent<Text>();
    counter->counterText = label;
    // Empty entries count at the start, so both numbers are 3.
    counter->enemies = {nullptr, nullptr, nullptr};
    counter->prefix = "Left";
    // Doubled braces become single ones and {0} inside them becomes 3, giving {3}; {1} becomes 3
    // as well. The items {2} and {0:D2} and the lone brace at the end stay as they are, and the
    // prefix goes in front with a space.
    counter->format = "{{{0}}} of {1} {2} {0:D2} {";
    step();
    EXPECT_EQ(label->text, "Left {3} of 3 {2} {0:D2} {");
}
