#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Mathf.h"
#include "platform/physics/BulletBlockPool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using platform::BulletBlockPool;

TEST(BulletBlockPool, FreedBlocksComeBackForTheSameSizeClassAligned) {
    struct Case {
        std::size_t size;
        int alignment;
    };
    for (Case c : {Case{1, 16}, Case{12 * 37, 16}, Case{4000, 16}, Case{100, 64}, Case{3 << 19, 16}}) {
        SCOPED_TRACE(c.size);
        void* a = BulletBlockPool::allocate(c.size, c.alignment);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % static_cast<std::uintptr_t>(c.alignment), 0u);
        std::memset(a, 0xab, c.size);  // the whole size is usable
        void* b = BulletBlockPool::allocate(c.size, c.alignment);
        EXPECT_NE(a, b);
        BulletBlockPool::release(a);
        BulletBlockPool::release(b);
        const std::size_t misses = BulletBlockPool::heapBlocks();
        // A slightly smaller request of the same class takes a freed block, last freed first.
        void* again = BulletBlockPool::allocate(c.size - c.size / 8, c.alignment);
        EXPECT_EQ(again, b);
        EXPECT_EQ(BulletBlockPool::heapBlocks(), misses);
        BulletBlockPool::release(again);
    }
    BulletBlockPool::release(nullptr);
}

TEST(BulletBlockPool, KeepsABoundedNumberOfFreeBlocksAndGivesTheRestBack) {
    // A large world torn down frees many more blocks of a size than a step reuses: only the bound is kept.
    constexpr std::size_t kKept = 1024, kExtra = 100;
    std::vector<void*> blocks(kKept + kExtra);
    for (void*& b : blocks) b = BulletBlockPool::allocate(5000, 16);
    for (void* b : blocks) BulletBlockPool::release(b);
    const std::size_t misses = BulletBlockPool::heapBlocks();
    for (void*& b : blocks) b = BulletBlockPool::allocate(5000, 16);
    EXPECT_EQ(BulletBlockPool::heapBlocks(), misses + kExtra);
    for (void* b : blocks) BulletBlockPool::release(b);
}

// Long play in which pairs begin and end at every few steps: kinematic spheres circling through a ring of triggers.
// Once a lap has been played, every block a step takes is one an earlier lap gave back, so the count of blocks
// taken from the heap stays where it is, however long play goes on.
TEST(BulletBlockPool, LongPlayOfPairsComingAndGoingTakesNoMoreBlocksOnceSettled) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build leaves every backend block to the heap";
#else
    using namespace platform;
    constexpr int kLap = 200;  // frames, one physics step each
    constexpr float kStep = 0.02f;
    Engine engine;
    for (int i = 0; i < 16; ++i) {
        const float a = 2.0f * Mathf::PI * static_cast<float>(i) / 16.0f;
        auto& zone = engine.createObject("zone");
        zone.transform().setPosition({5.0f * std::cos(a), 0, 5.0f * std::sin(a)});
        auto& c = zone.addComponent<SphereCollider>();
        c.radius = 0.6f;
        c.setTrigger(true);
    }
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 6; ++i) {
        auto& go = engine.createObject("mover");
        go.addComponent<SphereCollider>().radius = 0.4f;
        auto& rb = go.addComponent<Rigidbody>();
        rb.setKinematic(true);
        movers.push_back(&rb);
    }
    // Positions from the frame count alone, so every lap repeats the first exactly.
    auto play = [&](int from, int to) {
        for (int f = from; f < to; ++f) {
            for (std::size_t i = 0; i < movers.size(); ++i) {
                const float a = 2.0f * Mathf::PI * (static_cast<float>(f % kLap) / kLap + static_cast<float>(i) / 6.0f);
                movers[i]->movePosition({5.0f * std::cos(a), 0, 5.0f * std::sin(a)});
            }
            engine.runFrames(1, kStep);
        }
    };
    play(0, 2 * kLap);
    const std::size_t settled = BulletBlockPool::heapBlocks();
    play(2 * kLap, 100 * kLap);
    EXPECT_EQ(BulletBlockPool::heapBlocks(), settled);
#endif
}
