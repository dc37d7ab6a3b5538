// Paths as the DLL reports them in its messages.
#pragma once

#include <string>

namespace pakko_test {

// A path after the DLL's slash-to-backslash conversion.
inline std::string Backslashed(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

}  // namespace pakko_test
