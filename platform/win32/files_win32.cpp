#include <windows.h>
#include <direct.h>
#include <sys/stat.h>
#include <sys/utime.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

bool GetFileStatus(const std::string& path, FileStatus& status) {
  struct _stat64 st;
  if (_stat64(path.c_str(), &st) != 0) return false;
  status.isFolder = (st.st_mode & _S_IFDIR) != 0;
  status.size = static_cast<std::int64_t>(st.st_size);
  status.modifiedTime = static_cast<std::int64_t>(st.st_mtime);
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
