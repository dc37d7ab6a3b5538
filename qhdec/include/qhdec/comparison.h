// Compares one decoded entry with the file of the same name under the output folder.
#pragma once

#include <cstdint>
#include <string>

#include "engine/archive.h"

namespace qhdec {

// Results besides the answer of a question (0 yes, go on; 1 no, stop).
inline constexpr std::int32_t kCompareMatches = -1;
inline constexpr std::int32_t kCompareFailed = 1;
// The name is unsafe: reported, nothing read; the run goes on.
inline constexpr std::int32_t kCompareSkipped = 2;

// Checks, in this order, that the file exists, has the entry's size, its time stamp
// (bit 0 ignored) and its bytes. At the first difference asks through the directory's
// callback whether to go on and returns the answer. -1 when the file matches; 1 after a
// reported failure (no memory, the file cannot be opened or read); 2 when the name
// could leave the output folder (reported).
std::int32_t CompareEntry(const engine::Directory& directory, const std::string& folder, const std::int32_t* index,
                          const std::uint8_t* data);

}  // namespace qhdec
