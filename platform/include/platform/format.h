// Numbers and text formatted into a std::string, the same on every system.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

namespace platform {

// printf into a std::string: no fixed buffer, nothing is ever cut.
std::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string FormatV(const char* format, std::va_list args);

// A count with commas between groups of three digits ("1,234,567"), as every message
// shows one. Negative values are written without grouping.
std::string GroupedNumber(std::int64_t value);

}  // namespace platform
