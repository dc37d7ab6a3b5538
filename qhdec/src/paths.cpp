#include "qhdec/paths.h"

#include <cctype>
#include <vector>

#include "engine/double_byte_map.h"
#include "platform/text.h"

namespace qhdec {
std::vector<bool> SeparatorMap(std::string_view text) {
  const engine::DoubleByteMap bytes(text);
  std::vector<bool> map(text.size(), false);
  for (std::size_t i = 0; i < text.size(); ++i) map[i] = bytes.IsSeparator(text, i);
  return map;
}

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool IsDeviceName(std::string_view component) {
  // The device is addressed by the part before the first dot, trailing blanks ignored.
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string upper = Upper(base);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0))
    return upper[3] >= '1' && upper[3] <= '9';
  return false;
}

bool IsDotsOnly(std::string_view component) {
  // "." is harmless; "..", and "..." or ". ." that Windows trims to it, are not.
  if (component == ".") return false;
  bool dot = false;
  for (char c : component) {
    if (c == '.') dot = true;
    else if (c != ' ') return false;
  }
  return dot;
}

}  // namespace

std::string WithTrailingSeparator(std::string_view folder) {
  std::string out(folder);
  if (out.empty()) return out;
  if (!SeparatorMap(out).back()) out += '\\';
  return out;
}

std::string FolderPart(std::string_view path) {
  const std::vector<bool> map = SeparatorMap(path);
  for (std::size_t i = path.size(); i > 0; --i)
    if (map[i - 1]) return std::string(path.substr(0, i));
  return {};
}

std::string ShownName(std::string_view cp932Name) {
#if defined(_WIN32)
  return std::string(cp932Name);
#else
  // A control character would act on the terminal (erase the line, move the cursor) and
  // hide the name's real form: it shows as \xHH.
  const std::vector<bool> map = SeparatorMap(cp932Name);
  std::string shown;
  for (std::size_t i = 0; i < cp932Name.size(); ++i) {
    const auto c = static_cast<unsigned char>(cp932Name[i]);
    if (map[i]) shown += '/';
    else if (c < 0x20 || c == 0x7F) shown += platform::Format("\\x%02X", c);
    else shown += cp932Name[i];
  }
  return shown;
#endif
}

std::size_t RootLength(std::string_view path) {
  const std::vector<bool> map = SeparatorMap(path);
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    return path.size() > 2 && map[2] ? 3 : 2;
  if (path.size() >= 2 && map[0] && map[1]) {
    // \\server\share\ : the first two components after the leading pair.
    std::size_t i = 2;
    for (int part = 0; part < 2 && i < path.size(); ++part) {
      while (i < path.size() && !map[i]) ++i;
      if (i < path.size()) ++i;
    }
    return i;
  }
  return !path.empty() && map[0] ? 1 : 0;
}

bool IsUnsafeEntryName(std::string_view name) {
  const std::vector<bool> map = SeparatorMap(name);
  if (!name.empty() && map[0]) return true;
#if !defined(_WIN32)
  // Linux has no devices or streams behind ordinary names and no drive forms: only a
  // name that can leave the output folder is unsafe.
  if (name.empty()) return true;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !map[i]) continue;
    if (name.substr(from, i - from) == "..") return true;
    from = i + 1;
  }
  return false;
#endif
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && !map[i]) continue;
    std::string_view component = name.substr(start, i - start);
    if (IsDotsOnly(component) || IsDeviceName(component)) return true;
    // ':' (0x3A) is never the second byte of a double-byte character.
    if (component.find(':') != std::string_view::npos) return true;
    start = i + 1;
  }
  return false;
}

}  // namespace qhdec
