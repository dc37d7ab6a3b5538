// Files and folders by host path (the bytes the system uses; no conversion).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

struct FileStatus {
  bool isFolder = false;
  bool isLink = false;     // a symbolic link (GetLinkStatus only; POSIX) or a reparse point (Windows)
  bool isRegular = false;  // an ordinary file
  // What a name that is neither an ordinary file, a folder nor a link stands for (POSIX;
  // always kNone on Windows).
  enum class Special { kNone, kFifo, kSocket, kDevice, kOther };
  Special special = Special::kNone;
  bool writable = false;   // the user may write it (POSIX access W_OK; Windows: no read-only attribute)
  std::uint32_t mode = 0;  // permission bits (POSIX); 0 on Windows
  std::int64_t size = 0;
  std::int64_t modifiedTime = 0;  // seconds since 1970-01-01 00:00 UTC
};

// False when the path does not exist or cannot be examined. Follows links.
bool GetFileStatus(const std::string& path, FileStatus& status);
// The same for the name itself: a link is reported as a link, not as what it points at.
bool GetLinkStatus(const std::string& path, FileStatus& status);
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

// A new file opened for writing ("wb"), made only when nothing has the name, not even a
// dangling link, and never through a link. Null when the name exists or the file cannot
// be made.
std::FILE* CreateNewFile(const std::string& path);

// A new file beside `target` (in its folder) under a short unpredictable name: ".qh" and
// eight random letters and digits, made as CreateNewFile does and tried again under another
// name when one is taken. The name stays short, so a target whose own name is as long as the
// system allows still gets one. `temporaryPath` receives the name; null when none could be made.
// With `alsoRead` the file is open for reading too ("w+b"), for scratch data read back later
// through the same handle: it is never opened again by name.
std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath, bool alsoRead = false);

enum class ReplaceResult { kReplaced, kReadOnly, kFailed };

// Puts the finished (closed) `temporary` in the place of `target`. When the target exists
// and the user could not write it: kReadOnly, and both files stay as they are. Otherwise the
// temporary takes the permission bits of an existing target and is renamed over it in one
// step; kFailed (target kept) when that fails.
ReplaceResult ReplaceWithTemporary(const std::string& temporary, const std::string& target);

// True when an existing component of `relative` below `root` (root itself excluded) is a
// symbolic link (or a junction or other reparse point on Windows): writing there would leave
// the folder the user chose. Components that do not exist yet are no links.
bool PathCrossesLink(const std::string& root, const std::string& relative);

}  // namespace platform
