// The registry stand-in: $QH_REGISTRY_DIR/HKCU and .../HKLM hold one folder per key; the
// values of a key live in its file ".values" as name NUL data NUL pairs, in creation order.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/registry.h"
#include "platform/cp932.h"
#include "platform/text.h"

namespace platform {
namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// Without QH_REGISTRY_DIR set to a non-empty value, every registry call fails.
bool RootFolder(RegistryRoot root, std::string& folder) {
  const char* base = std::getenv("QH_REGISTRY_DIR");
  if (!base || !*base) return false;
  folder = std::string(base) + (root == RegistryRoot::kCurrentUser ? "/HKCU" : "/HKLM");
  return true;
}

// Key paths split on backslashes. A double-byte CP932 character is copied whole, so a trail byte
// equal to '\\' does not split it. Empty parts are dropped: "A\\\\B\\" yields "A" and "B".
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (cp932::CharLength(path, i) == 2) {
      part += path.substr(i, 2);
      ++i;
    } else if (c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(static_cast<char>(c));
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A key name (CP932) as the name of its folder; a name without a host form keeps its bytes.
std::string HostName(const std::string& keyName) {
  std::string host;
  return Cp932ToHost(keyName, host) ? host : keyName;
}

// The existing entry of `folder` whose name equals `name` without regard to ASCII case.
bool FindEntry(const std::string& folder, const std::string& name, std::string& found) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  bool ok = false;
  while (dirent* entry = readdir(dir)) {
    // When several entries differ only in case, the first one readdir returns wins.
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      ok = true;
      break;
    }
  }
  closedir(dir);
  return ok;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Folder of an existing key; with `create`, missing keys are made.
bool KeyFolder(RegistryRoot root, const std::string& path, bool create, std::string& folder) {
  if (!RootFolder(root, folder)) return false;
  // The mkdir result is ignored; the IsFolder check decides.
  if (create) mkdir(folder.c_str(), 0777);
  if (!IsFolder(folder)) return false;
  for (const std::string& part : Components(path)) {
    const std::string native = HostName(part);
    // These names would leave the key tree or clash with the values file, so they are refused.
    if (native == "." || native == ".." || native == ".values") return false;
    std::string found;
    // An existing folder is reused with its stored spelling, so key lookups ignore ASCII case.
    if (FindEntry(folder, native, found)) {
      folder += "/" + found;
    } else if (create) {
      folder += "/" + native;
      if (mkdir(folder.c_str(), 0777) != 0) return false;
    } else {
      return false;
    }
    if (!IsFolder(folder)) return false;
  }
  return true;
}

bool LoadValues(const std::string& folder, Values& values) {
  values.clear();
  std::ifstream in(folder + "/.values", std::ios::binary);
  // No values file means a key without values, not an error.
  if (!in) return true;
  std::stringstream all;
  all << in.rdbuf();
  const std::string bytes = all.str();
  size_t pos = 0;
  while (pos < bytes.size()) {
    const size_t nameEnd = bytes.find('\0', pos);
    // A final pair that lacks either NUL is ignored.
    if (nameEnd == std::string::npos) break;
    const size_t dataEnd = bytes.find('\0', nameEnd + 1);
    if (dataEnd == std::string::npos) break;
    values.emplace_back(bytes.substr(pos, nameEnd - pos), bytes.substr(nameEnd + 1, dataEnd - nameEnd - 1));
    pos = dataEnd + 1;
  }
  return true;
}

bool SaveValues(const std::string& folder, const Values& values) {
  std::ofstream out(folder + "/.values", std::ios::binary | std::ios::trunc);
  for (const auto& [name, data] : values) {
    out.write(name.data(), static_cast<std::streamsize>(name.size()));
    out.put('\0');
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.put('\0');
  }
  return static_cast<bool>(out);
}

}  // namespace

// The access mode is ignored; the key opens when its folder exists.
bool RegistryKeyOpens(RegistryRoot root, const std::string& path, RegistryAccess) {
  std::string folder;
  return KeyFolder(root, path, false, folder);
}

bool RegistryCountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) {
  std::string folder;
  Values values;
  if (!KeyFolder(root, path, false, folder) || !LoadValues(folder, values)) return false;
  count = static_cast<std::uint32_t>(values.size());
  return true;
}

bool RegistryValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                       std::string& name) {
  std::string folder;
  Values values;
  // The index counts values in creation order.
  if (!KeyFolder(root, path, false, folder) || !LoadValues(folder, values) || index >= values.size()) return false;
  // The capacity includes a terminator: the name "ab" needs at least 3.
  if (values[index].first.size() + 1 > capacity) return false;
  name = values[index].first;
  return true;
}

bool RegistryReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                      std::string& text, std::size_t& byteCount) {
  std::string folder;
  Values values;
  if (!KeyFolder(root, path, false, folder) || !LoadValues(folder, values)) return false;
  for (const auto& [valueName, data] : values) {
    // Value names compare without ASCII case; the first match answers.
    if (strcasecmp(valueName.c_str(), name.c_str()) != 0) continue;
    if (data.size() + 1 > capacity) return false;
    text = data;
    // byteCount includes the terminating NUL.
    byteCount = data.size() + 1;
    return true;
  }
  return false;
}

bool RegistryDeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) {
  std::string parent;
  if (!KeyFolder(root, parentPath, false, parent)) return false;
  std::string found;
  // Only a single-component subkey name is accepted.
  if (Components(subkey).size() != 1 || !FindEntry(parent, HostName(subkey), found)) return false;
  const std::string folder = parent + "/" + found;
  if (!IsFolder(folder) || found == ".values") return false;
  // The values file goes first so that a key folder without subkeys is empty and rmdir can remove
  // it.
  unlink((folder + "/.values").c_str());
  return rmdir(folder.c_str()) == 0;  // fails while the key has subkeys, as on Windows NT
}

bool RegistryWriteText(RegistryRoot root, const std::string& path, const std::string& name, const std::string& text) {
  std::string folder;
  Values values;
  if (!KeyFolder(root, path, true, folder) || !LoadValues(folder, values)) return false;
  for (auto& [valueName, data] : values) {
    // A value that already exists is overwritten in place, keeping its stored name and position. A
    // new name is appended, which keeps creation order.
    if (strcasecmp(valueName.c_str(), name.c_str()) == 0) {
      data = text;
      return SaveValues(folder, values);
    }
  }
  values.emplace_back(name, text);
  return SaveValues(folder, values);
}

}  // namespace platform
