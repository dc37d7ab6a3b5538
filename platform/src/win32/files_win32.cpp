/*
 * Implements the program's file operations with system calls: status and link queries, opening,
 * creating, removing and renaming files, and setting file times. New files are created with
 * CREATE_NEW so an existing name or link is never opened. Safe saves use two calls in order:
 * CreateTemporaryBeside makes a file with a random name in the target's folder, and
 * ReplaceWithTemporary later moves it over the target unless the target is read-only.
 * PathCrossesLink checks each step of a relative path for reparse points.
 */
#define _CRT_RAND_S  // rand_s: the system's random source
#include <stdlib.h>
#include <windows.h>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/utime.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/host_path.h"

namespace platform {

// Through the system rather than the C library's _stat: _stat reads a path whose last
// byte is 0x5C as ending in a separator even when that byte is the second half of a
// double-byte character (a file named "...\x95\x5C" would look missing).
bool GetFileStatus(const std::string& path, FileStatus& status) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
  status.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // A regular file is anything that is neither a folder nor a device.
  status.isRegular = !status.isFolder && (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0;
  status.writable = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  // The system gives no POSIX permission bits, so mode stays zero and writability is carried by
  // the read-only attribute alone.
  status.mode = 0;
  status.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                          data.nFileSizeLow);
  // 100-ns ticks since 1601-01-01 to seconds since 1970-01-01, rounded down.
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime);
  // The constant is the number of ticks between the two epochs, so a file written 1.5 s after 1970
  // begins gives 15000000 here.
  const std::int64_t since1970 = ticks - 116444736000000000LL;
  // Division truncates toward zero, so negative times are rounded down by hand: -5000000 ticks
  // (-0.5 s) gives -((5000000 + 9999999) / 10000000) = -1 rather than 0.
  status.modifiedTime = since1970 >= 0 ? since1970 / 10000000 : -((-since1970 + 9999999) / 10000000);
  return true;
}

// The attribute query reads a link itself, not what it points at.
bool GetLinkStatus(const std::string& path, FileStatus& status) { return GetFileStatus(path, status); }

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }
bool MakeFolder(const std::string& path) { return _mkdir(path.c_str()) == 0; }
bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }
bool RemoveFolder(const std::string& path) { return RemoveDirectoryA(path.c_str()) != 0; }

bool RenameReplacing(const std::string& from, const std::string& to) {
  return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

// Sets both the access time and the modified time to the same value, in seconds since 1970.
bool SetFileTimes(const std::string& path, std::int64_t time) {
  struct __utimbuf64 times;
  times.actime = static_cast<__time64_t>(time);
  times.modtime = static_cast<__time64_t>(time);
  return _utime64(path.c_str(), &times) == 0;
}

namespace {

// Share mode 0 keeps any other opener out while the new file is open.
std::FILE* OpenNew(const std::string& path, DWORD& error, bool alsoRead = false) {
  // CREATE_NEW fails on any existing name, a link included, and never opens through one.
  const DWORD access = alsoRead ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
  HANDLE handle = CreateFileA(path.c_str(), access, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return nullptr;
  }
  // After a successful _open_osfhandle the descriptor owns the handle; on failure the handle is
  // still this function's to close.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), (alsoRead ? _O_RDWR : _O_WRONLY) | _O_BINARY);
  if (fd < 0) {
    error = ERROR_NOT_ENOUGH_MEMORY;
    CloseHandle(handle);
    // Removes the file just created so that a failed call leaves no empty file behind.
    DeleteFileA(path.c_str());
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, alsoRead ? "w+b" : "wb");
  if (file == nullptr) {
    error = ERROR_NOT_ENOUGH_MEMORY;
    // Closing the descriptor also closes the handle it owns, so no CloseHandle is needed here.
    _close(fd);
    DeleteFileA(path.c_str());
  }
  return file;
}

// Builds eight characters from the 62 letters and digits; if rand_s fails, the tick count is mixed
// with the position instead.
std::string RandomSuffix() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string out;
  for (int i = 0; i < 8; ++i) {
    unsigned int value = 0;
    if (rand_s(&value) != 0) value = GetTickCount() * 2654435761u + static_cast<unsigned int>(i);
    out.push_back(kAlphabet[value % (sizeof kAlphabet - 1)]);
  }
  return out;
}

}  // namespace

std::FILE* CreateNewFile(const std::string& path) {
  DWORD error = 0;
  // The error code is not needed by this caller and is discarded.
  return OpenNew(path, error);
}

std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath, bool alsoRead) {
  const std::string folder = hostpath::FolderPart(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name is the target's folder part joined with ".qh" and the random suffix, so a rename
    // onto the target stays within one folder.
    std::string candidate = folder + ".qh" + RandomSuffix();
    DWORD error = 0;
    if (std::FILE* file = OpenNew(candidate, error, alsoRead)) {
      temporaryPath = std::move(candidate);
      return file;
    }
    // Only a name collision is worth another try; any other error, such as a missing folder or
    // denied access, ends the loop after one attempt.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  // On failure the output path is cleared so callers never see a stale candidate.
  temporaryPath.clear();
  return nullptr;
}

ReplaceResult ReplaceWithTemporary(const std::string& temporary, const std::string& target) {
  const DWORD attributes = GetFileAttributesA(target.c_str());
  // A read-only target is reported on its own instead of overwritten; a missing target gets
  // through and becomes a plain rename.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return ReplaceResult::kReadOnly;
  return MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0 ? ReplaceResult::kReplaced
                                                                                        : ReplaceResult::kFailed;
}

// Walks down from root one component of relative at a time and returns true at the first reparse
// point; the root itself is not checked.
bool PathCrossesLink(const std::string& root, const std::string& relative) {
  std::string path = root;
  for (std::string_view part : hostpath::Components(relative)) {
    if (part.empty() || part == ".") continue;
    path = hostpath::Join(path, part);
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A component that does not exist has nothing below it to cross, so the walk stops with false.
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return true;
  }
  return false;
}

}  // namespace platform
