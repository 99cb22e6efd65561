#pragma once

namespace platform {

/// Starts loading what p points at and goes on. A walk over thousands of scattered objects asks for the ones a
/// few places ahead, so their cache misses overlap instead of coming one after the other. Null is fine.
inline void prefetch(const void* p) { __builtin_prefetch(p); }

}  // namespace platform
