// Finding the 20-byte archive header: at the start of the file, or where the 4-byte
// big-endian trailer at the end of a self-extracting file points.
#pragma once

#include <cstdint>

#include "engine/archive_input_stream.h"
#include "engine/format.h"

namespace engine {

enum class HeaderSearch { kFound, kShortFile, kNotArchive };

// Reads the header at the start, else through the trailer. On kFound the stream stands
// at the first byte after the header.
HeaderSearch LocateHeader(ArchiveInputStream& input, std::uint8_t* header);

// Follows the trailer only. A trailer that points outside the file, or leaves fewer
// than 20 bytes in front of the trailer for the header, finds nothing.
bool HeaderThroughTrailer(ArchiveInputStream& input, std::uint8_t* header);

}  // namespace engine
