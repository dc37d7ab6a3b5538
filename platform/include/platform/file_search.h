// Wildcard search, file attributes, short names and deletion at the next restart.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FoundFile {
  std::string name;  // the name only, without its folder
  bool isFolder = false;
  bool isLink = false;  // a junction or symbolic link: its target is not part of it
};

// All names that a pattern such as C:\dir\*.* matches, in the order the system gives
// them ("." and ".." included where the system gives them). False when nothing matches.
// The POSIX stand-in takes host paths ('/' separated) and matches the last component with
// '*' and '?' only, ASCII letters without regard to case; '[' and ']' are ordinary
// characters and "*.*" matches every name, as on Windows.
bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found);

// GetFileAttributesA: false when the path's attributes cannot be read (nothing there).
bool GetPathAttributes(const std::string& path, bool& isFolder);

// The short (8.3) form of an existing path; empty when it cannot be had. The POSIX
// stand-in gives an existing path unchanged.
std::string ShortPathName(const std::string& path);

// MoveFileExA(path, no new name, MOVEFILE_DELAY_UNTIL_REBOOT). The POSIX stand-in has no
// such facility and always refuses.
bool DeleteAtReboot(const std::string& path);

}  // namespace platform
