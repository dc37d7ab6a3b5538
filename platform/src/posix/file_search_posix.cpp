/*
 * Emulates wildcard file search on POSIX. FindFiles splits a pattern into folder and name with
 * hostpath, reads the folder, and keeps the entries that WildcardMatches accepts, recording folder
 * and link flags for each. The remaining helpers answer attribute, short-name and reboot-deletion
 * queries as far as POSIX allows.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cstddef>
#include <string_view>

#include "platform/file_search.h"
#include "platform/host_path.h"

namespace platform {
namespace {

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The system's wildcard rule: '*' any run of bytes, '?' one byte, every other byte itself
// ('[' and ']' included), ASCII letters without regard to case. Iterative, with one
// backtracking point for the last '*', so a long pattern of stars cannot take exponential time.
bool WildcardMatches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // Example: "a*c" against "abbc". The star at p=1 records n=1. Then 'c' fails against 'b'
    // twice, and each failure retries the rest from one byte further on, until 'c' meets 'c' at
    // n=3.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  found.clear();
  const std::string folderPart = hostpath::FolderPart(pattern);
  std::string folder = folderPart.empty() ? std::string(".") : folderPart;
  std::string name = pattern.substr(folderPart.size());
  // With "*.*" narrowed to "*", names without a dot match too.
  if (name == "*.*") name = "*";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  const std::string prefix = hostpath::WithTrailingSeparator(folder);
  while (dirent* entry = readdir(dir)) {
    // "." and ".." are not skipped, so "*" reports them as well.
    if (!WildcardMatches(name, entry->d_name)) continue;
    struct stat st;
    const std::string full = prefix + entry->d_name;
    const bool isLink = lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    // isLink comes from lstat and isFolder from stat of the target, so a link to a folder has both
    // flags set.
    const bool isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    found.push_back({entry->d_name, isFolder, isLink});
  }
  closedir(dir);
  // No matches is reported as false, the same as a folder that cannot be opened.
  return !found.empty();
}

bool GetPathAttributes(const std::string& path, bool& isFolder) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  isFolder = S_ISDIR(st.st_mode);
  return true;
}

std::string ShortPathName(const std::string& path) {
  struct stat st;
  // POSIX has no short names: the path itself is returned when it exists, otherwise an empty
  // string.
  return stat(path.c_str(), &st) == 0 ? path : std::string();
}

// Always false; nothing is scheduled.
bool DeleteAtReboot(const std::string&) { return false; }

}  // namespace platform
