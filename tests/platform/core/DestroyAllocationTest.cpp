// Destroying objects in steady play, trees with children included, takes nothing from the heap in the engine once
// its kept buffers have reached their size.
#include <gtest/gtest.h>

#include <vector>

#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {
struct Part : Component {
    int updates = 0;
    int destroyed = 0;
    void onUpdate() override { ++updates; }
    void onDestroy() override { ++destroyed; }
};

class DestroyAllocation : public EngineFixture {
protected:
    // A root with three children, one of them with two of its own.
    GameObject& tree() {
        GameObject& root = make("root");
        root.addComponent<Part>();
        for (int i = 0; i < 3; ++i) {
            GameObject& kid = make("kid", &root.transform());
            kid.addComponent<Part>();
            if (i == 1)
                for (int j = 0; j < 2; ++j) make("grandchild", &kid.transform()).addComponent<Part>();
        }
        return root;
    }
};
}  // namespace

TEST_F(DestroyAllocation, AFrameThatDestroysATreeAllocatesNothing) {
    if (!AllocationCounter::available())
        GTEST_SKIP() << "the sanitizer owns malloc in this build, so allocations are not counted";
    std::vector<GameObject*> trees;
    for (int i = 0; i < 8; ++i) trees.push_back(&tree());
    step();
    // Warm up: the reclaim's buffers swap at every reclaim, so both reach their size in two rounds.
    for (int i = 0; i < 2; ++i) {
        engine.destroy(*trees[static_cast<std::size_t>(i)]);
        step();
    }
    const std::uint64_t allocations = AllocationCounter::count();
    for (std::size_t i = 2; i < trees.size(); ++i) {
        engine.destroy(*trees[i]);
        step();
    }
    EXPECT_EQ(AllocationCounter::count() - allocations, 0u);
    EXPECT_TRUE(engine.rootObjects().empty());
}
