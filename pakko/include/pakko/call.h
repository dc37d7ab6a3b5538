// Calling convention and handle types shared by the exports and the back-end entry points.
// Both sides use the Windows API convention (stdcall on 32-bit x86); elsewhere the
// platform's own convention applies.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define PAKKO_CALL __stdcall
#else
#define PAKKO_CALL
#endif

namespace pakko {

using Window = void*;         // an owner window handle, passed through untouched
using ArchiveHandle = void*;  // a back-end archive handle, passed through untouched

}  // namespace pakko
