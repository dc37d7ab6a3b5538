/*
 * Loads a string with the given ID from the program's resources into at most capacity bytes; the
 * fallback text is not used here.
 */
#include <windows.h>

#include "platform/string_table.h"

namespace platform {

std::string LoadResourceString(unsigned int id, std::size_t capacity, std::string_view) {
  if (capacity == 0) return {};
  std::string buffer(capacity, '\0');
  const int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer.data(), static_cast<int>(capacity));
  // LoadStringA returns 0 when no string has the ID, which gives empty text.
  buffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return buffer;
}

}  // namespace platform
