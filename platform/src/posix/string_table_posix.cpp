/*
 * Returns the fallback text cut to at most capacity - 1 bytes (the ID is ignored), or empty text
 * when capacity is zero.
 */
#include "platform/string_table.h"

namespace platform {

std::string LoadResourceString(unsigned int, std::size_t capacity, std::string_view fallback) {
  if (capacity == 0) return {};
  return std::string(fallback.substr(0, capacity - 1));
}

}  // namespace platform
