// Fixed facts of the archive container.
#pragma once

#include <cstdint>
#include <vector>

namespace qhpack {

constexpr std::size_t kHeaderSize = 20;
constexpr std::uint8_t kPasswordFlag = 4;
constexpr std::size_t kTrailerSize = 4;
// Code lengths chosen by the writer stay at or below this; the reader could take up to 31.
// With 768 symbols, the unused ones at 20 bits take under 0.1% of the code space.
constexpr int kWriterCodeLimit = 20;

inline void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace qhpack
