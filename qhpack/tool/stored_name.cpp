/*
 * Splits CP932 paths into components and keeps each double-byte character whole, so a second byte
 * equal to '\' or '/' is never taken as a separator. StoredName builds the relative name an
 * archive keeps, with no drive and no "." or "..". HasSeparator and LexicalPathOf build on the
 * same split.
 */
#include "stored_name.h"

#include "platform/text.h"

namespace qhpack {

std::vector<std::string> SplitPath(const std::string& path) {
  // Starting with one empty part means a leading separator gives an empty first part: "\x\y"
  // becomes {"", "x", "y"}.
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    // A lead byte in the last position has no partner and is kept as a single byte.
    if (platform::IsLeadByte(c) && i + 1 < path.size()) {
      parts.back() += path[i];
      parts.back() += path[++i];
    } else if (c == '\\' || c == '/') {
      parts.emplace_back();
    } else {
      parts.back() += path[i];
    }
  }
  return parts;
}

bool HasSeparator(const std::string& name) { return SplitPath(name).size() > 1; }

// Example: "C:\..\a\.\b" becomes "a\b". A ".." with nothing before it is dropped, so a name never
// climbs above its root.
std::string StoredName(const std::string& path) {
  std::string rest = path;
  // A drive letter: "C:" at the start (never part of a double-byte character there).
  if (rest.size() >= 2 && rest[1] == ':' && !platform::IsLeadByte(static_cast<unsigned char>(rest[0])))
    rest = rest.substr(2);
  std::vector<std::string> kept;
  for (const std::string& part : SplitPath(rest)) {
    if (part.empty() || part == ".") continue;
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

std::string LexicalPathOf(const std::string& path) {
  const std::vector<std::string> parts = SplitPath(path);
  std::vector<std::string> kept;
  for (const std::string& part : parts) {
    if (part.empty() || part == ".") continue;
    // A ".." is kept when nothing precedes it or the previous kept part is also "..", so "../../a"
    // stays "..\..\a".
    if (part == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  // A leading separator survives as a single '\', so "/a" and "a" stay different.
  std::string result = parts.front().empty() && parts.size() > 1 ? "\\" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += '\\';
    result += kept[i];
  }
  return result;
}

}  // namespace qhpack
