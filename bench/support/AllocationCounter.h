#pragma once
#include <cstdint>

/// Counts heap allocations made through operator new in the benchmark binary (per-frame paths must make none).
struct AllocationCounter {
    static std::uint64_t count();
};
