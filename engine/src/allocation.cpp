/*
 * Guards malloc and realloc with one process-wide byte limit, unlimited at start and held in a
 * relaxed atomic; a request the limit refuses returns null.
 */
#include "engine/allocation.h"

#include <atomic>
#include <cstdint>

namespace engine {

namespace {

std::atomic<std::size_t> limit{SIZE_MAX};

}  // namespace

void SetAllocationLimit(std::size_t bytes) { limit.store(bytes, std::memory_order_relaxed); }

std::size_t AllocationLimit() { return limit.load(std::memory_order_relaxed); }

void* AllocateBytes(std::size_t bytes) {
  if (!WithinAllocationLimit(bytes)) return nullptr;
  // Zero becomes one byte, so a null result means failure.
  return std::malloc(bytes > 0 ? bytes : 1);
}

void* ReallocateBytes(void* p, std::size_t bytes) {
  if (!WithinAllocationLimit(bytes)) return nullptr;
  return std::realloc(p, bytes > 0 ? bytes : 1);
}

}  // namespace engine
