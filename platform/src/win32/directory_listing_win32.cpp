/*
 * Lists the entries of one folder, without "." and "..", as items with their name and folder and
 * link flags, sorted by name.
 */
#include <windows.h>

#include <algorithm>

#include "platform/directory_listing.h"
#include "platform/cp932.h"

namespace platform {
namespace {

// A last byte of '\\' may be the second byte of a double-byte character; ':' ends a drive.
bool EndsWithSeparator(const std::string& path) {
  // A trailing ':' counts only when it is a one-byte character; Previous returning size - 1 shows
  // the last character starts at that byte.
  if (cp932::EndsInSeparator(path)) return true;
  return !path.empty() && path.back() == ':' && cp932::Previous(path, path.size()) == path.size() - 1;
}

}  // namespace

bool ListFolder(const std::string& path, std::vector<FolderItem>& items) {
  items.clear();
  std::string pattern = path;
  // An empty path becomes the pattern "*", which lists the current folder.
  if (!pattern.empty() && !EndsWithSeparator(pattern)) pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  // A search that finds nothing is an empty folder and counts as success; any other error makes
  // the call fail.
  if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    FolderItem item;
    item.name = name;
    item.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    item.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    items.push_back(std::move(item));
  } while (FindNextFileA(search, &data));
  FindClose(search);
  // Sorting by raw bytes gives callers the same order whatever order the file system returns; it
  // is case-sensitive, so "B" comes before "a".
  std::sort(items.begin(), items.end(), [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
  return true;
}

}  // namespace platform
