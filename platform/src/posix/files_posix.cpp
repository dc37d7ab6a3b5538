#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/files.h"
#include "platform/host_path.h"

namespace platform {
namespace {

void Fill(const struct stat& st, bool writable, FileStatus& status) {
  status.isFolder = S_ISDIR(st.st_mode);
  status.isLink = S_ISLNK(st.st_mode);
  status.isRegular = S_ISREG(st.st_mode);
  if (S_ISFIFO(st.st_mode)) status.special = FileStatus::Special::kFifo;
  else if (S_ISSOCK(st.st_mode)) status.special = FileStatus::Special::kSocket;
  else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) status.special = FileStatus::Special::kDevice;
  else if (!status.isFolder && !status.isLink && !status.isRegular) status.special = FileStatus::Special::kOther;
  else status.special = FileStatus::Special::kNone;
  status.writable = writable;
  status.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  status.size = static_cast<std::int64_t>(st.st_size);
  status.modifiedTime = static_cast<std::int64_t>(st.st_mtime);
}

// Writable for this user, and meant to be written at all: a file without any write bit
// counts as read-only even for the superuser, whom access() would always allow. The file's
// mode is then the same answer for every user, as the read-only attribute is on Windows.
bool UserMayWrite(const char* path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && access(path, W_OK) == 0;
}

std::FILE* OpenNew(const char* path, bool alsoRead = false) {
  const int fd = open(path, (alsoRead ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, alsoRead ? "w+b" : "wb");
  if (file == nullptr) {
    close(fd);
    unlink(path);
  }
  return file;
}

// Eight letters and digits from the system's random source (the clock and the process id
// when that fails: the name must still be hard to guess, and exclusive creation makes a
// guessed name harmless anyway).
std::string RandomSuffix() {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[8];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::uint64_t seed = static_cast<std::uint64_t>(ts.tv_nsec) ^ (static_cast<std::uint64_t>(getpid()) << 32) ^
                         static_cast<std::uint64_t>(ts.tv_sec);
    for (unsigned char& b : bytes) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      b = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::string out;
  for (unsigned char b : bytes) out.push_back(kAlphabet[b % (sizeof kAlphabet - 1)]);
  return out;
}

}  // namespace

bool GetFileStatus(const std::string& path, FileStatus& status) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  Fill(st, UserMayWrite(path.c_str(), st), status);
  return true;
}

bool GetLinkStatus(const std::string& path, FileStatus& status) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  Fill(st, !S_ISLNK(st.st_mode) && UserMayWrite(path.c_str(), st), status);
  return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }
bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }
bool RemoveFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

bool RenameReplacing(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SetFileTimes(const std::string& path, std::int64_t time) {
  struct timeval times[2];
  times[0].tv_sec = static_cast<time_t>(time);
  times[0].tv_usec = 0;
  times[1] = times[0];
  return utimes(path.c_str(), times) == 0;
}

std::FILE* CreateNewFile(const std::string& path) { return OpenNew(path.c_str()); }

std::FILE* CreateTemporaryBeside(const std::string& target, std::string& temporaryPath, bool alsoRead) {
  const std::string folder = hostpath::FolderPart(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = folder + ".qh" + RandomSuffix();
    if (std::FILE* file = OpenNew(candidate.c_str(), alsoRead)) {
      temporaryPath = std::move(candidate);
      return file;
    }
    if (errno != EEXIST) break;  // only a taken name is worth another try
  }
  temporaryPath.clear();
  return nullptr;
}

ReplaceResult ReplaceWithTemporary(const std::string& temporary, const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (!UserMayWrite(target.c_str(), st)) return ReplaceResult::kReadOnly;
    if (chmod(temporary.c_str(), st.st_mode & 0777) != 0) return ReplaceResult::kFailed;
  }
  return std::rename(temporary.c_str(), target.c_str()) == 0 ? ReplaceResult::kReplaced : ReplaceResult::kFailed;
}

bool PathCrossesLink(const std::string& root, const std::string& relative) {
  std::string path = root;
  for (std::string_view part : hostpath::Components(relative)) {
    if (part.empty() || part == ".") continue;
    path = hostpath::Join(path, part);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return false;  // nothing there yet, nor below it
    if (S_ISLNK(st.st_mode)) return true;
  }
  return false;
}

}  // namespace platform
