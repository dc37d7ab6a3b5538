// Files and folders by CP932 path (converted to the native name inside).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

struct FileStatus {
  bool isFolder = false;
  std::int64_t size = 0;
  std::int64_t modifiedTime = 0;  // seconds since 1970-01-01 00:00 UTC
};

// False when the path does not exist or cannot be examined.
bool GetFileStatus(const std::string& path, FileStatus& status);
// Opens with a C-library mode ("rb", "wb", ...).
std::FILE* OpenFile(const std::string& path, const char* mode);
// Creates one folder; its parent must exist.
bool MakeFolder(const std::string& path);
bool RemoveFile(const std::string& path);
bool RemoveFolder(const std::string& path);
// Renames `from` to `to`, replacing an existing `to` in one step.
bool RenameReplacing(const std::string& from, const std::string& to);
// Sets both the access and the modification time, as _utime does.
bool SetFileTimes(const std::string& path, std::int64_t time);

}  // namespace platform
