/*
 * Builds std::string results from printf-style formats. FormatV tries a 256-byte stack buffer
 * first and only allocates when the text is longer. Format wraps it for variadic callers, and
 * GroupedNumber inserts thousands commas.
 */
#include "platform/format.h"

#include <cstdio>

namespace platform {

std::string FormatV(const char* format, std::va_list args) {
  std::va_list copy;
  // The first vsnprintf consumes the list, so it works on a copy and the second pass still gets
  // args untouched.
  va_copy(copy, args);
  char small[256];
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) return {};
  if (static_cast<size_t>(needed) < sizeof small) return std::string(small, needed);
  // One extra byte holds the terminator vsnprintf writes; the resize below drops it again.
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

std::string GroupedNumber(std::int64_t value) {
  const std::string digits = Format("%lld", static_cast<long long>(value));
  // Negative values come back without commas.
  if (value < 0) return digits;
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the count of remaining digits is a multiple of three: "1234567" gets one
    // before index 1 and one before index 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace platform
