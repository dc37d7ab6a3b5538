/*
 * Turns paths into two normalized forms. StoredName builds the backslash-joined name kept in an
 * archive: it splits with the CP932 rules, drops a leading drive letter, and removes empty, "."
 * and ".." parts. LexicalPath cleans a host path the same way but keeps any ".." it cannot cancel,
 * and keeps the leading root.
 */
#include "qhpack/tool/stored_name.h"

#include "platform/cp932.h"
#include "platform/host_path.h"

namespace qhpack {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  for (std::string_view part : platform::cp932::Split(path)) parts.emplace_back(part);
  return parts;
}

// HasSeparator counts parts from the same CP932-aware split that StoredName uses.
bool HasSeparator(const std::string& name) { return SplitPath(name).size() > 1; }

std::string StoredName(const std::string& path) {
  std::string rest = path;
  // A drive letter: "C:" at the start (never part of a double-byte character there).
  if (rest.size() >= 2 && rest[1] == ':' && !platform::cp932::IsLeadByte(static_cast<unsigned char>(rest[0])))
    rest = rest.substr(2);
  std::vector<std::string> kept;
  for (const std::string& part : SplitPath(rest)) {
    if (part.empty() || part == ".") continue;
    // A ".." drops the last kept part; at the top it is dropped itself, so a stored name never
    // climbs above its root: "a\..\..\b" keeps [a], then [], then [], then [b], giving "b".
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string name;
  for (const std::string& part : kept) {
    if (!name.empty()) name += '\\';
    name += part;
  }
  return name;
}

std::string LexicalPath(const std::string& path) {
  std::vector<std::string> parts;
  for (std::string_view part : platform::hostpath::Components(path)) parts.emplace_back(part);
  std::vector<std::string> kept;
  for (const std::string& part : parts) {
    if (part.empty() || part == ".") continue;
    // Unlike StoredName, a ".." with nothing left to cancel, or following another kept "..",
    // stays: "..\..\a" is kept as is, while "a\..\b" gives "b".
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  // An empty first component marks a rooted path, so the result starts with a backslash.
  std::string result = parts.front().empty() && parts.size() > 1 ? "\\" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += '\\';
    result += kept[i];
  }
  return result;
}

}  // namespace qhpack
