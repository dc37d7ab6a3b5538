// The rule by which the data is cut into blocks, the same as the reader's: entries join
// the block at hand in directory order for as long as its total stays at or below the
// largest entry size; the first entry that would pass it begins the next block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qhpack {

// The end (one past the last entry) of the block that begins with entry `first`.
inline std::size_t BlockEnd(const std::vector<std::uint64_t>& sizes, std::size_t first, std::uint64_t maxSize) {
  std::uint64_t total = sizes[first];
  std::size_t end = first + 1;
  while (end < sizes.size() && total + sizes[end] <= maxSize) total += sizes[end++];
  return end;
}

}  // namespace qhpack
