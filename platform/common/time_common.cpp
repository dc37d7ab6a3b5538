/*
 * Converts between 64-bit second counts and local calendar time through the C library's local-time
 * calls.
 */
#include <ctime>

#include "platform/system.h"

namespace platform {

bool ToLocalTime(std::int64_t time, std::tm& out) {
  std::time_t t = static_cast<std::time_t>(time);
  // A value that does not fit time_t is refused rather than truncated into a wrong date.
  if (static_cast<std::int64_t>(t) != time) return false;
#if defined(_WIN32)
  return localtime_s(&out, &t) == 0;
#else
  return localtime_r(&t, &out) != nullptr;
#endif
}

bool FromLocalTime(std::tm& in, std::int64_t& time) {
  std::time_t t = std::mktime(&in);
  if (t == static_cast<std::time_t>(-1)) return false;
  time = static_cast<std::int64_t>(t);
  return true;
}

}  // namespace platform
