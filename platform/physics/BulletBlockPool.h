#pragma once
#include <cstddef>

namespace platform {

/// The physics backend's allocator: freed blocks are kept in free lists by power-of-two size class and handed out
/// again, so a backend step that allocates and frees the same scratch arrays (the sorted copy of the overlapping
/// pairs, broadphase nodes) reaches the heap only while its sizes still grow. Each class keeps a bounded number of
/// free blocks; the rest (a large world torn down) go back to the heap.
class BulletBlockPool {
public:
    /// Routes every backend allocation through the pool; call before the first backend object is made. Repeated
    /// calls do nothing. Under AddressSanitizer it does nothing either, so the sanitizer keeps seeing each block.
    static void install();
    /// A block of at least `size` bytes aligned to `alignment` (a power of two); nullptr when the heap is out.
    static void* allocate(std::size_t size, int alignment);
    /// Returns a block from allocate() to its free list; nullptr is ignored.
    static void release(void* block);
    /// Blocks taken from the heap so far (the pool's misses).
    static std::size_t heapBlocks();
};

}  // namespace platform
