// What the exports need from the platform-specific part of the DLL frame.
#pragma once

#include <cstdint>

#include "pakko/archiver_dll.h"

namespace pakko {

// The process-wide object behind every export.
ArchiverDll& Dll();

// The fixed file version of this DLL: most and least significant 32 bits.
bool OwnFileVersion(std::uint32_t& mostSignificant, std::uint32_t& leastSignificant);

}  // namespace pakko
