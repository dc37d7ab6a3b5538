/*
 * Formats printf-style text into a std::string: FormatV first tries a 256-byte stack buffer and
 * makes one exact-size second pass only when the text is longer, and Format wraps it for variable
 * arguments.
 */
#include "platform/text.h"

#include <cstdio>

namespace platform {

std::string FormatV(const char* format, std::va_list args) {
  std::va_list copy;
  // The first vsnprintf consumes the list it is given, so it works on a copy and args stays usable
  // for the second pass.
  va_copy(copy, args);
  char small[256];
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) return {};
  if (static_cast<size_t>(needed) < sizeof small) return std::string(small, needed);
  std::string out(static_cast<size_t>(needed) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(needed));
  return out;
}

std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string out = FormatV(format, args);
  va_end(args);
  return out;
}

}  // namespace platform
