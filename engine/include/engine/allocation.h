// Allocations whose size an archive's numbers decide (the directory block, its name
// table, the block buffer) go through here: they fail softly with a null pointer, never
// with an exception, so that every caller can report message 2026. A limit on a single
// request lets tests force that path; by default there is none.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace engine {

// The largest single request that may succeed; SIZE_MAX (the default) for no limit.
void SetAllocationLimit(std::size_t bytes);
std::size_t AllocationLimit();
inline bool WithinAllocationLimit(std::size_t bytes) { return bytes <= AllocationLimit(); }

// std::malloc / std::realloc under the limit. ReallocateBytes leaves `p` as it was when
// it fails. Memory is released with std::free (FreeBytes).
void* AllocateBytes(std::size_t bytes);
void* ReallocateBytes(void* p, std::size_t bytes);

struct FreeBytes {
  void operator()(void* p) const { std::free(p); }
};

// Lowers the limit for one scope (tests).
class ScopedAllocationLimit {
 public:
  explicit ScopedAllocationLimit(std::size_t bytes) : previous_(AllocationLimit()) { SetAllocationLimit(bytes); }
  ~ScopedAllocationLimit() { SetAllocationLimit(previous_); }
  ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
  ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

 private:
  std::size_t previous_;
};

}  // namespace engine
