// The names in one folder.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FolderItem {
  std::string name;       // host text, the name alone (no folder part)
  bool isFolder = false;  // the item is a folder, or a link to one
  bool isLink = false;    // a symbolic link (POSIX) or reparse point (Windows)
};

// Fills `items` with the entries of the folder `path` (host path), "." and ".." left out,
// sorted by name bytes. False when the folder cannot be read; `items` is then empty.
bool ListFolder(const std::string& path, std::vector<FolderItem>& items);

}  // namespace platform
