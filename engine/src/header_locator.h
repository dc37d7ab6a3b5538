// Finding the 20-byte archive header: at the start of the file, or where the 4-byte
// big-endian trailer at the end of a self-extracting file points.
#pragma once

#include <cstdint>

#include "engine/archive_input_stream.h"

namespace engine {

inline constexpr int kHeaderSize = 20;
inline constexpr int kTrailerSize = 4;

inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

bool HasMagic(const std::uint8_t* header);

enum class HeaderSearch { kFound, kShortFile, kNotArchive };

// Reads the header at the start, else through the trailer. On kFound the stream stands
// at the first byte after the header.
HeaderSearch LocateHeader(ArchiveInputStream& input, std::uint8_t* header);

// Follows the trailer only. A trailer that points outside the file, or leaves fewer
// than 20 bytes in front of the trailer for the header, finds nothing.
bool HeaderThroughTrailer(ArchiveInputStream& input, std::uint8_t* header);

}  // namespace engine
