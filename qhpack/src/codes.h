// Codes for transmitted code lengths, as the reader derives them.
#pragma once

#include <cstdint>
#include <vector>

namespace qhpack {

struct Code {
  std::uint32_t bits;    // the code left-aligned: its first bit is bit 31
  std::uint16_t length;  // in bits
};

// The codes the reader builds from `lengths`.
std::vector<Code> CodesForLengths(const std::vector<std::uint8_t>& lengths);

}  // namespace qhpack
