#include "codes.h"

#include <algorithm>
#include <numeric>

namespace qhpack {

// For a complete set the reader's codes are the canonical ones with the longest codes
// first: symbols by length, longest first, then by number; the first code is all zeros and
// each next one is the previous plus 1, shifted right by the drop in length.
std::vector<Code> CodesForLengths(const std::vector<std::uint8_t>& lengths) {
  std::vector<std::uint32_t> order(lengths.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return lengths[a] > lengths[b]; });
  std::vector<Code> codes(lengths.size(), Code{0, 0});
  std::uint64_t value = 0;
  int previous = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int length = lengths[order[i]];
    if (i > 0) value = (value + 1) >> (previous - length);
    previous = length;
    codes[order[i]] = Code{static_cast<std::uint32_t>(value << (32 - length)), static_cast<std::uint16_t>(length)};
  }
  return codes;
}

}  // namespace qhpack
