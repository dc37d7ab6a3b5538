/*
 * Wraps system queries for a file-name pattern match, a path's attributes, the short form of a
 * path, and deletion of a path at the next restart.
 */
#include <windows.h>

#include "platform/file_search.h"

namespace platform {

bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  found.clear();
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  // Unlike ListFolder, no match at all counts as failure here, and the results keep "." and ".."
  // in the order the system returns them.
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    found.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                     (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0});
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return true;
}

bool GetPathAttributes(const std::string& path, bool& isFolder) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return true;
}

std::string ShortPathName(const std::string& path) {
  std::string buffer(MAX_PATH, '\0');
  // A return of 0 is failure; it falls through to resize(0) and gives empty text.
  DWORD n = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (n >= buffer.size()) {  // the answer is the size needed
    buffer.assign(n, '\0');
    n = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // The second call can still fall short if the name changed between the two calls; that case
    // also gives empty text.
    if (n >= buffer.size()) return {};
  }
  buffer.resize(n);
  return buffer;
}

bool DeleteAtReboot(const std::string& path) {
  // Only queues the deletion; the file stays in place until the system restarts.
  return MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != 0;
}

}  // namespace platform
