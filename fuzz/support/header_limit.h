// Reads the sizes that an archive's header promises, before the engine decodes anything:
// the directory block is decoded while opening, so the limit must apply before Open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// False when the header (at the start, or where a self-extracting trailer points) promises
// more than `limit` decoded bytes in all or in its directory block.
inline bool PromisedSizeWithin(const std::uint8_t* data, std::size_t size, std::uint32_t limit) {
  constexpr std::size_t kHeader = 20, kTotalAt = 8, kDirectoryAt = 12;
  const std::uint8_t* header = nullptr;
  if (size >= kHeader && std::memcmp(data, "qh01", 4) == 0) {
    header = data;
  } else if (size >= 4) {
    const std::uint64_t length = BigEndian32(data + size - 4);
    // The header's 20 bytes lie between the archive's start and the end of the file.
    if (length + 4 <= size && length + 4 >= kHeader) {
      const std::uint8_t* start = data + (size - 4 - length);
      if (std::memcmp(start, "qh01", 4) == 0) header = start;
    }
  }
  if (header == nullptr) return true;  // the engine refuses it before decoding anything
  return BigEndian32(header + kTotalAt) <= limit && BigEndian32(header + kDirectoryAt) <= limit;
}

}  // namespace fuzz
