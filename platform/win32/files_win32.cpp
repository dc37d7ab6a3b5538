#include <windows.h>
#include <direct.h>
#include <sys/utime.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

// Through the system rather than the C library's _stat: _stat reads a path whose last
// byte is 0x5C as ending in a separator even when that byte is the second half of a
// double-byte character (a file named "...\x95\x5C" would look missing).
bool GetFileStatus(const std::string& path, FileStatus& status) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  status.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                          data.nFileSizeLow);
  // 100-ns ticks since 1601-01-01 to seconds since 1970-01-01, rounded down.
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime);
  const std::int64_t since1970 = ticks - 116444736000000000LL;
  status.modifiedTime = since1970 >= 0 ? since1970 / 10000000 : -((-since1970 + 9999999) / 10000000);
  return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }
bool MakeFolder(const std::string& path) { return _mkdir(path.c_str()) == 0; }
bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }
bool RemoveFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

bool RenameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool SetFileTimes(const std::string& path, std::int64_t time) {
  struct __utimbuf64 times;
  times.actime = static_cast<__time64_t>(time);
  times.modtime = static_cast<__time64_t>(time);
  return _utime64(path.c_str(), &times) == 0;
}

}  // namespace platform
