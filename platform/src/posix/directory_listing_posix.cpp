/*
 * Lists a folder's entries except "." and "..", sorted by their name bytes. Each entry's link flag
 * comes from lstat, and for a link the folder flag comes from a stat of its target.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/directory_listing.h"

namespace platform {

bool ListFolder(const std::string& path, std::vector<FolderItem>& items) {
  items.clear();
  const std::string& native = path;
  // An empty path means the current folder; the prefix then stays empty, so bare names are stat'ed
  // relative to it.
  DIR* folder = opendir(native.empty() ? "." : native.c_str());
  if (!folder) return false;
  const std::string prefix = native.empty() || native.back() == '/' ? native : native + "/";
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderItem item;
    item.name = name;
    struct stat st;
    const std::string full = prefix + name;
    // If lstat fails, the item keeps FolderItem's default flags but is still listed.
    if (lstat(full.c_str(), &st) == 0) {
      item.isLink = S_ISLNK(st.st_mode);
      // A link counts as a folder only when its target exists and is a directory; a dangling link
      // is not a folder.
      item.isFolder = item.isLink ? stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode) : S_ISDIR(st.st_mode);
    }
    items.push_back(std::move(item));
  }
  closedir(folder);
  std::sort(items.begin(), items.end(), [](const FolderItem& a, const FolderItem& b) { return a.name < b.name; });
  return true;
}

}  // namespace platform
