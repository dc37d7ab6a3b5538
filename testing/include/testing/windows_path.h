// Paths of the build folder as a Windows test program under Wine must name them.
#pragma once

#include <string>

namespace qhtest {

// A build path (a Linux path from CMake, or already a Windows one) in the form a Windows
// process sees it: backslashes, and "Z:" in front, which Wine maps to the Linux root.
inline std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path.size() > 1 && path[1] == ':' ? path : "Z:" + path;
}

}  // namespace qhtest
