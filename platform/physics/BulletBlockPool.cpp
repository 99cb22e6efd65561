#include "platform/physics/BulletBlockPool.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

// Every block starts with its heap pointer and size class, just before the address handed out.
struct Header {
    void* raw;
    std::uint32_t sizeClass;
    std::uint32_t check;
};
static_assert(sizeof(Header) == 16);
constexpr std::uint32_t kCheck = 0x9e3779b9u;
constexpr std::size_t kHeapAlignment = 16;  // what malloc guarantees here, and what the header keeps
constexpr int kClasses = 64;
// Blocks kept per size class. A step frees and takes back a few blocks of each size, far below this; a large world
// torn down frees far more, and keeping those would leave the heap riddled with held blocks (every later
// allocation of the process, not only the backend's, then pays for the fragmented heap).
constexpr std::size_t kKeptPerClass = 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    std::size_t kept[kClasses] = {};
    std::size_t heapBlocks = 0;
};

Pool& pool() {
    static Pool& p = *new Pool;  // never destroyed: backend objects in static storage may still free blocks at exit
    return p;
}

[[maybe_unused]] void* allocateBlock(std::size_t size, int alignment) { return BulletBlockPool::allocate(size, alignment); }
[[maybe_unused]] void releaseBlock(void* block) { BulletBlockPool::release(block); }

}  // namespace

void BulletBlockPool::install() {
#if !defined(__SANITIZE_ADDRESS__)
    static const bool installed = [] {
        btAlignedAllocSetCustomAligned(&allocateBlock, &releaseBlock);
        return true;
    }();
    (void)installed;
#endif
}

void* BulletBlockPool::allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : kHeapAlignment;
    const std::size_t extra = align > kHeapAlignment ? align - kHeapAlignment : 0;
    const std::size_t total = size + sizeof(Header) + extra;
    const auto sizeClass = static_cast<std::uint32_t>(std::bit_width(std::max<std::size_t>(total, 32) - 1));
    if (sizeClass >= kClasses) return nullptr;
    void* raw;
    {
        Pool& p = pool();
        std::lock_guard<std::mutex> lock(p.mutex);
        FreeBlock* head = p.free[sizeClass];
        if (head) {
            p.free[sizeClass] = head->next;
            --p.kept[sizeClass];
            raw = head;
        } else {
            raw = std::malloc(std::size_t{1} << sizeClass);
            if (!raw) return nullptr;
            ++p.heapBlocks;
        }
    }
    const auto start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header);
    const std::uintptr_t user = (start + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
    auto* header = reinterpret_cast<Header*>(user - sizeof(Header));
    header->raw = raw;
    header->sizeClass = sizeClass;
    header->check = kCheck;
    return reinterpret_cast<void*>(user);
}

void BulletBlockPool::release(void* block) {
    if (!block) return;
    auto* header = reinterpret_cast<Header*>(static_cast<char*>(block) - sizeof(Header));
    // A block the pool never made, or one freed twice: stop rather than corrupt a free list.
    if (header->check != kCheck || header->sizeClass >= kClasses) std::abort();
    header->check = 0;
    auto* freed = static_cast<FreeBlock*>(header->raw);
    const std::uint32_t sizeClass = header->sizeClass;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (p.kept[sizeClass] >= kKeptPerClass) {
        std::free(freed);
        return;
    }
    freed->next = p.free[sizeClass];
    p.free[sizeClass] = freed;
    ++p.kept[sizeClass];
}

std::size_t BulletBlockPool::heapBlocks() {
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.heapBlocks;
}

}  // namespace platform
