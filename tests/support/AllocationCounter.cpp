// Replaces the C allocation functions in the executable: a shared library's malloc calls bind to these as well,
// which linker wrapping or a replaced operator new would not see. Each forwards to glibc's own entry point.
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

namespace {
std::atomic<std::uint64_t> allocations{0};
inline void counted() { allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::uint64_t AllocationCounter::count() { return allocations.load(std::memory_order_relaxed); }

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer interposes malloc itself; a second replacement would hand its blocks to glibc.
bool AllocationCounter::available() { return false; }

#else

bool AllocationCounter::available() { return true; }

extern "C" {
void* __libc_malloc(std::size_t) noexcept;
void* __libc_calloc(std::size_t, std::size_t) noexcept;
void* __libc_realloc(void*, std::size_t) noexcept;
void* __libc_memalign(std::size_t, std::size_t) noexcept;
void* __libc_valloc(std::size_t) noexcept;
void* __libc_pvalloc(std::size_t) noexcept;
void __libc_free(void*) noexcept;

void* malloc(std::size_t n) noexcept {
    counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    counted();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    // Shrinking or growing in place still asks the heap; freeing through realloc(p, 0) does not allocate.
    if (n != 0 || !p) counted();
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    counted();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t n) noexcept {
    counted();
    return __libc_valloc(n);
}
void* pvalloc(std::size_t n) noexcept {
    counted();
    return __libc_pvalloc(n);
}
}

#endif
