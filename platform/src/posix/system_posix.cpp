/*
 * Gives the POSIX forms of three system queries: the program's arguments as strings, the path of
 * the running executable, and a millisecond counter for timing.
 */
#include <time.h>
#include <unistd.h>

#include "platform/system.h"

namespace platform {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<size_t>(argc));
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::string OwnProgramPath() {
  std::string buffer(256, '\0');
  for (;;) {
    // readlink writes no terminating NUL and truncates silently, so a result that fills the whole
    // buffer cannot be told apart from a cut-off one.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return buffer;
    }
    // For example, a 300-byte path fills the 256-byte buffer, so the loop retries with 512 bytes
    // and then returns the 300 bytes.
    buffer.resize(buffer.size() * 2);
  }
}

std::uint32_t MilliCounter() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Monotonic milliseconds cut to 32 bits, so the counter wraps about every 49.7 days; callers
  // should compare differences, not absolute values.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

}  // namespace platform
