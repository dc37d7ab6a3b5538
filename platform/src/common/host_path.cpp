/*
 * Splits and joins host paths. On Windows, separators are found by walking CP932 characters with
 * cp932::Next, so a trail byte that equals a backslash is not taken as a separator; elsewhere only
 * '/' counts. Separators yields their positions, and the folder, join, root and component helpers
 * all build on those positions.
 */
#include "platform/host_path.h"

#include "platform/cp932.h"

namespace platform::hostpath {

namespace {

// Positions of the separators, in order.
std::vector<std::size_t> Separators(std::string_view path) {
  std::vector<std::size_t> found;
#if defined(_WIN32)
  for (std::size_t i = 0; i < path.size(); i = cp932::Next(path, i))
    if (cp932::IsSeparator(path, i)) found.push_back(i);
#else
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == '/') found.push_back(i);
#endif
  return found;
}

}  // namespace

bool IsSeparator(std::string_view path, std::size_t i) {
  if (i >= path.size()) return false;
#if defined(_WIN32)
  // A byte can only be judged from the character boundaries before it, so the walk starts at 0. An
  // i that falls inside a double-byte character gives false.
  std::size_t k = 0;
  while (k < i) k = cp932::Next(path, k);
  return k == i && cp932::IsSeparator(path, i);
#else
  return path[i] == '/';
#endif
}

std::string WithTrailingSeparator(std::string_view folder) {
  std::string out(folder);
  // An empty folder stays empty, so Join("", "a") gives "a" rather than a rooted path.
  if (out.empty()) return out;
  const std::vector<std::size_t> separators = Separators(folder);
  if (separators.empty() || separators.back() != folder.size() - 1) out.push_back(kSeparator);
  return out;
}

std::string FolderPart(std::string_view path) {
  const std::vector<std::size_t> separators = Separators(path);
  if (separators.empty()) return {};
  // The last separator is kept: "a/b/c" gives "a/b/", and a path without separators gives an empty
  // string.
  return std::string(path.substr(0, separators.back() + 1));
}

std::string Join(std::string_view folder, std::string_view relative) {
  return WithTrailingSeparator(folder) + std::string(relative);
}

std::size_t RootLength(std::string_view path) {
#if defined(_WIN32)
  const auto separatorAt = [&](std::size_t i) { return IsSeparator(path, i); };
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // "C:" gives 2 and "C:\x" gives 3.
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') return path.size() > 2 && separatorAt(2) ? 3 : 2;
  if (path.size() >= 2 && separatorAt(0) && separatorAt(1)) {
    // \\server\share\ : the first two components after the leading pair.
    std::size_t i = 2;
    // For "\\srv\share\dir" the loop passes "srv\" and then "share\", returning 12. A path that
    // ends early returns its full length.
    for (int part = 0; part < 2 && i < path.size(); ++part) {
      while (i < path.size() && !separatorAt(i)) i = cp932::Next(path, i);
      if (i < path.size()) ++i;
    }
    return i;
  }
  return !path.empty() && separatorAt(0) ? 1 : 0;
#else
  return !path.empty() && path[0] == '/' ? 1 : 0;
#endif
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Each separator closes one part, so "/a//b/" yields "", "a", "", "b" and "". Empty parts stay,
  // and there is always one more part than there are separators.
  for (std::size_t i : Separators(path)) {
    parts.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  parts.push_back(path.substr(start));
  return parts;
}

}  // namespace platform::hostpath
