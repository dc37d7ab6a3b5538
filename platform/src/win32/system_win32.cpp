/*
 * Gives the Windows forms of three system queries: the program's arguments, the path of the
 * running executable, and a millisecond counter.
 */
#include <windows.h>
#include <mmsystem.h>

#include "platform/system.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::string OwnProgramPath() {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // GetModuleFileNameA returns the full buffer size when the path was cut short, so only a
    // smaller count is a complete path; otherwise the buffer doubles and the call repeats.
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The multimedia timer counts milliseconds since the system started and wraps at 32 bits, about
// every 49.7 days.
std::uint32_t MilliCounter() { return timeGetTime(); }

}  // namespace platform
