#include "qhdec/paths.h"

#include <cctype>
#include <vector>

#include "platform/cp932.h"
#include "platform/host_path.h"
#include "platform/text.h"

namespace qhdec {
std::vector<bool> SeparatorMap(std::string_view text) {
  std::vector<bool> map(text.size(), false);
  for (std::size_t i = 0; i < text.size(); i = platform::cp932::Next(text, i))
    map[i] = platform::cp932::IsSeparator(text, i);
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

std::string WithTrailingSeparator(std::string_view folder) { return platform::hostpath::WithTrailingSeparator(folder); }

std::string FolderPart(std::string_view path) { return platform::hostpath::FolderPart(path); }

std::size_t RootLength(std::string_view path) { return platform::hostpath::RootLength(path); }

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

bool EntryHostPath(std::string_view cp932Name, std::string& relative) {
  if (IsUnsafeEntryName(cp932Name)) return false;
#if defined(_WIN32)
  relative = platform::HostPathFromCp932(cp932Name);
  return true;
#else
  relative.clear();
  std::string host;
  bool first = true;
  for (const std::string_view component : platform::cp932::Split(cp932Name)) {
    if (!platform::Cp932ToHost(component, host)) {
      host.assign(component);
      if (host.find('/') != std::string::npos) return false;
    }
    if (!first) relative += '/';
    relative += host;
    first = false;
  }
  return true;
#endif
}

}  // namespace qhdec
