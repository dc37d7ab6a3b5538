/*
 * POSIX forms of file helpers. They open an existing file for reading and writing, truncate and
 * sync a stdio stream through its descriptor, and search for a file by name in the program's
 * folder, the working folder and PATH.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/file_extras.h"
#include "platform/system.h"

namespace platform {

std::FILE* OpenExistingExclusive(const std::string& path) {
  // POSIX has no sharing modes; advisory locks would not stop other writers either.
  return std::fopen(path.c_str(), "r+b");
}

bool TruncateOpenFile(std::FILE* file, std::int64_t size) {
  // Buffered writes must reach the descriptor before ftruncate; otherwise a later flush would
  // write them after the cut and extend the file again.
  if (std::fflush(file) != 0) return false;
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
  return fsync(fileno(file)) == 0;
}

namespace {

bool IsFile(const std::string& nativePath) {
  struct stat st;
  // Only stat's success is checked, so folders and other non-regular paths also pass.
  return stat(nativePath.c_str(), &st) == 0;
}

std::string FolderOf(const std::string& nativePath) {
  const std::size_t slash = nativePath.rfind('/');
  // "a/b/c" gives "a/b", and a bare name gives ".".
  return slash == std::string::npos ? std::string(".") : nativePath.substr(0, slash);
}

}  // namespace

std::string SearchFile(const std::string& name, std::size_t capacity) {
  if (name.empty()) return {};
  const std::string& native = name;
  std::string found;
  // An absolute name is only checked as given. A relative one is tried in order in the program's
  // folder, the working folder, then each PATH entry, and the first hit wins.
  if (native[0] == '/') {
    if (IsFile(native)) found = native;
  } else {
    std::vector<std::string> folders;
    const std::string own = OwnProgramPath();
    if (!own.empty()) folders.push_back(FolderOf(own));
    if (char* cwd = getcwd(nullptr, 0)) {
      folders.emplace_back(cwd);
      std::free(cwd);
    }
    if (const char* path = std::getenv("PATH")) {
      std::string list(path);
      std::size_t start = 0;
      while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        // Empty PATH entries are skipped, so "a::b" contributes only a and b.
        if (end > start) folders.push_back(list.substr(start, end - start));
        start = end + 1;
      }
    }
    for (const std::string& folder : folders) {
      const std::string candidate = folder + "/" + native;
      if (IsFile(candidate)) {
        found = candidate;
        break;
      }
    }
  }
  if (found.empty()) return {};
  // The result must fit together with a terminator: a capacity of 10 allows at most 9 bytes. A
  // longer result comes back empty, the same as not found.
  return found.size() < capacity ? found : std::string();
}

}  // namespace platform
