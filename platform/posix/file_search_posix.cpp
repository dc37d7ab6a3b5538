/*
 * Answers wildcard searches and path queries by reading folders with opendir and matching names
 * with fnmatch. Each path goes through NativePath, and each pattern and found name is converted
 * between CP932 and the locale charset. FindFiles splits the pattern at its last separator into a
 * folder and a name pattern, then examines each matching entry with lstat and stat.
 */
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include "platform/file_search.h"
#include "platform/text.h"

namespace platform {
namespace {

// Split at the last single-byte separator (a '\' that ends a double-byte character is none).
size_t LastSeparator(const std::string& path) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    // A lead byte's following byte is skipped, so a 0x5C trail byte is never taken for a
    // separator.
    if (IsLeadByte(c)) {
      ++i;
    } else if (c == '\\' || c == '/') {
      last = i;
    }
  }
  return last;
}

}  // namespace

bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  found.clear();
  const size_t cut = LastSeparator(pattern);
  // A cut at 0 ("\*") keeps the root "\" itself as the folder; with no separator the current
  // folder is searched.
  const std::string folder = cut == std::string::npos ? "." : pattern.substr(0, cut == 0 ? 1 : cut);
  std::string name = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  // fnmatch would demand a dot in "*.*", but Windows matches every name with it, dotless ones too,
  // so the pattern becomes "*".
  if (name == "*.*") name = "*";
  const std::string nativeFolder = NativePath(folder);
  const std::string nativeName = Cp932ToLocale(name);
  DIR* dir = opendir(nativeFolder.c_str());
  if (!dir) return false;
  while (dirent* entry = readdir(dir)) {
    // FNM_CASEFOLD ignores letter case; FNM_NOESCAPE makes '\' an ordinary pattern character.
    if (fnmatch(nativeName.c_str(), entry->d_name, FNM_CASEFOLD | FNM_NOESCAPE) != 0) continue;
    struct stat st;
    const std::string full = nativeFolder + "/" + entry->d_name;
    // lstat reports the name itself and stat what it points at, so a link to a folder comes out
    // both isLink and isFolder.
    const bool isLink = lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    const bool isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    found.push_back({LocaleToCp932(entry->d_name), isFolder, isLink});
  }
  closedir(dir);
  return !found.empty();
}

bool GetPathAttributes(const std::string& path, bool& isFolder) {
  struct stat st;
  if (stat(NativePath(path).c_str(), &st) != 0) return false;
  isFolder = S_ISDIR(st.st_mode);
  return true;
}

std::string ShortPathName(const std::string& path) {
  struct stat st;
  return stat(NativePath(path).c_str(), &st) == 0 ? path : std::string();
}

bool DeleteAtReboot(const std::string&) { return false; }

}  // namespace platform
