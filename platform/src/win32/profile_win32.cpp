/*
 * Reads and writes whole sections of an INI-style profile file as lists of lines, and flushes the
 * system's cached copy of such a file.
 */
#include <windows.h>
// windows.h maps this name to its own profile call; ours is the platform function.
#undef WriteProfileSection

#include "platform/profile.h"

namespace platform {

bool ReadProfileSection(const std::string& file, const std::string& section, std::size_t initialCapacity,
                        std::vector<std::string>& lines) {
  lines.clear();
  // The buffer starts at 16 bytes or more, so capacity - 2 never wraps and the fit test below
  // stays meaningful.
  std::size_t capacity = initialCapacity < 16 ? 16 : initialCapacity;
  std::string buffer;
  for (;;) {
    buffer.assign(capacity, '\0');
    const DWORD n = GetPrivateProfileSectionA(section.c_str(), buffer.data(), static_cast<DWORD>(capacity), file.c_str());
    // The system says "did not fit" by filling the buffer up to capacity - 2.
    if (n + 2 < capacity) {
      buffer.resize(n);
      break;
    }
    // Stops growing once the buffer is over 1 << 26 (67108864) bytes, so a huge section fails
    // instead of growing without end.
    if (capacity > (1u << 26)) return false;
    capacity *= 2;
  }
  std::size_t start = 0;
  while (start < buffer.size()) {
    const std::size_t end = buffer.find('\0', start);
    const std::size_t stop = end == std::string::npos ? buffer.size() : end;
    // The section data is NUL-separated lines ending with an empty string, so the first empty
    // piece ends the list.
    if (stop == start) break;
    lines.push_back(buffer.substr(start, stop - start));
    start = stop + 1;
  }
  return true;
}

bool WriteProfileSection(const std::string& file, const std::string& section, const std::vector<std::string>& lines) {
  std::string run;
  for (const std::string& line : lines) {
    run += line;
    run.push_back('\0');
  }
  // The extra NUL after the last line's own NUL ends the list in the double-NUL form the system
  // expects.
  run.push_back('\0');
  return WritePrivateProfileSectionA(section.c_str(), run.data(), file.c_str()) != 0;
}

// Null section, key and value ask the system to write out and drop its cached copy of the file.
void FlushProfileCache(const std::string& file) { WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()); }

}  // namespace platform
