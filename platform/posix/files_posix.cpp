/*
 * POSIX forms of the file calls: each converts its path with NativePath and turns the C or POSIX
 * call's result into true or false.
 */
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

bool GetFileStatus(const std::string& path, FileStatus& status) {
  struct stat st;
  // stat follows links, so a link reports its target's kind, size and time.
  if (stat(NativePath(path).c_str(), &st) != 0) return false;
  status.isFolder = S_ISDIR(st.st_mode);
  status.size = static_cast<std::int64_t>(st.st_size);
  status.modifiedTime = static_cast<std::int64_t>(st.st_mtime);
  return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(NativePath(path).c_str(), mode);
}

// The 0777 permission bits are reduced by the process umask.
bool MakeFolder(const std::string& path) { return mkdir(NativePath(path).c_str(), 0777) == 0; }
bool RemoveFile(const std::string& path) { return unlink(NativePath(path).c_str()) == 0; }
bool RemoveFolder(const std::string& path) { return rmdir(NativePath(path).c_str()) == 0; }

bool RenameReplacing(const std::string& from, const std::string& to) {
  // On POSIX, std::rename replaces an existing `to` in one step.
  return std::rename(NativePath(from).c_str(), NativePath(to).c_str()) == 0;
}

bool SetFileTimes(const std::string& path, std::int64_t time) {
  struct timeval times[2];
  // Access and modification time both take `time` in whole seconds, with zero microseconds.
  times[0].tv_sec = static_cast<time_t>(time);
  times[0].tv_usec = 0;
  times[1] = times[0];
  return utimes(NativePath(path).c_str(), times) == 0;
}

}  // namespace platform
