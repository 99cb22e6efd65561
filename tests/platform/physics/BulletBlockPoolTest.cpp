#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/BulletBlockPool.h"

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
