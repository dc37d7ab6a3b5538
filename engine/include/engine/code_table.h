// One Huffman code table rebuilt from transmitted code lengths.
//
// The codes that Build gives are part of the archive format, also for length sets that
// are not complete: the archive writer reuses this very function so that writer and
// reader never disagree on a code.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class CodeTable {
 public:
  explicit CodeTable(int symbolCount);

  // Turns one transmitted length (weight) per symbol into codes: the nodes, sorted by
  // weight and then symbol, are joined two at a time from the end of the array. For a
  // complete set of lengths this gives back the same lengths, as the canonical code
  // that puts the longest codes first. `weights` holds symbolCount values.
  void Build(const std::uint32_t* weights);

  int symbolCount() const { return static_cast<int>(codes.size()); }

  // Per symbol: the code left-aligned (first bit at bit 31) and its length in bits. An
  // incomplete length set of N symbols can give codes of up to N - 1 bits; such codes
  // keep their first 32 bits in `codes`.
  std::vector<std::uint32_t> codes;
  std::vector<std::uint16_t> lengths;
};

// True when the top `length` bits of a and b are equal, with the shift count taken
// modulo 32 as the format defines it: a length of 32 (or 0) compares whole words, and a
// length above 32 compares the top 32 - ((32 - length) mod 32) bits.
inline bool TopBitsEqual(std::uint32_t a, std::uint32_t b, unsigned length) {
  const unsigned shift = (32u - length) & 31u;
  return (a >> shift) == (b >> shift);
}

}  // namespace engine
