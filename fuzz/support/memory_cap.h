// Archives are fuzzed whatever their headers promise. A few bytes may truly decode to
// gigabytes (one match may be as long as its block), so the engine's soft limit on each
// allocation an archive decides is lowered: beyond it the engine reports 2026, which is a
// valid outcome. run.sh sets libFuzzer's -malloc_limit_mb above this limit, so any
// archive-sized allocation that bypasses the engine's soft path is caught as a failure,
// and -rss_limit_mb above what one entry's decode may touch.
#pragma once

#include <cstddef>

#include "engine/allocation.h"

namespace fuzz {

inline constexpr std::size_t kEngineAllocationLimit = std::size_t{64} << 20;

inline void CapEngineAllocations() { engine::SetAllocationLimit(kEngineAllocationLimit); }

}  // namespace fuzz
