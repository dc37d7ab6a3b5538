/*
 * Wraps C runtime and system calls for an exclusive open of an existing file, cutting an open file
 * to a size, forcing its data to disk, and searching for a file on the system path.
 */
#include <windows.h>
#include <io.h>
#include <share.h>

#include <vector>

#include "platform/file_extras.h"

namespace platform {

std::FILE* OpenExistingExclusive(const std::string& path) {
  // "r+b" fails when the file does not exist, and _SH_DENYRW keeps other openers from reading or
  // writing while it is open.
  return _fsopen(path.c_str(), "r+b", _SH_DENYRW);
}

bool TruncateOpenFile(std::FILE* file, std::int64_t size) {
  // Buffered writes are flushed first so they land before the size changes and cannot later extend
  // the file past the new size.
  if (std::fflush(file) != 0) return false;
  return _chsize_s(_fileno(file), size) == 0;
}

bool FlushToDisk(std::FILE* file) {
  // fflush only empties the C buffer; _commit then asks the system to write its own cache to disk.
  if (std::fflush(file) != 0) return false;
  return _commit(_fileno(file)) == 0;
}

std::string SearchFile(const std::string& name, std::size_t capacity) {
  if (name.empty() || capacity == 0) return {};
  std::vector<char> buffer(capacity, '\0');
  char* filePart = nullptr;
  const DWORD n = SearchPathA(nullptr, name.c_str(), nullptr, static_cast<DWORD>(capacity), buffer.data(), &filePart);
  // n >= capacity: the path did not fit and n is the size it would need.
  if (n == 0 || n >= capacity) return {};
  return std::string(buffer.data(), n);
}

}  // namespace platform
