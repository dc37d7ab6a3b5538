// The program's string table (LoadStringA on the program's own module, in the user's
// language). The POSIX stand-in has no resources and gives `fallback`.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// At most capacity - 1 bytes; empty when the string is missing.
std::string LoadResourceString(unsigned int id, std::size_t capacity, std::string_view fallback);

}  // namespace platform
