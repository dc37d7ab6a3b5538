#include <ctime>

#include "platform/system.h"

namespace platform {

// The 32-bit Windows runtime has a 32-bit time_t; its 64-bit functions keep dates from
// 2038-01-19 on working there too.
bool ToLocalTime(std::int64_t time, std::tm& out) {
#if defined(_WIN32)
  __time64_t t = static_cast<__time64_t>(time);
  return _localtime64_s(&out, &t) == 0;
#else
  std::time_t t = static_cast<std::time_t>(time);
  if (static_cast<std::int64_t>(t) != time) return false;
  return localtime_r(&t, &out) != nullptr;
#endif
}

bool FromLocalTime(std::tm& in, std::int64_t& time) {
#if defined(_WIN32)
  __time64_t t = _mktime64(&in);
#else
  std::time_t t = std::mktime(&in);
#endif
  if (t == -1) return false;
  time = static_cast<std::int64_t>(t);
  return true;
}

}  // namespace platform
