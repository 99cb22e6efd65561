#pragma once
#include <cstdint>

/// Counts every heap allocation of the process: malloc, calloc, realloc, the aligned functions, and through them
/// every form of operator new, in our code and in shared libraries (Bullet) alike.
struct AllocationCounter {
    /// Allocations so far; the difference of two readings is what ran in between.
    static std::uint64_t count();
    /// False where the count cannot be taken (under AddressSanitizer, which owns malloc); count() then stays 0.
    static bool available();
};
