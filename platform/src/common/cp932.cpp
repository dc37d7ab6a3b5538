/*
 * Walks CP932 text one character at a time with Next and IsSeparator, so the second byte of a
 * double-byte character is never taken for a separator. Splitting into components, joining,
 * finding the last component and rewriting separators all build on that walk.
 */
#include "platform/cp932.h"

namespace platform::cp932 {

std::size_t Previous(std::string_view text, std::size_t i) {
  std::size_t start = 0;
  // The scan starts from the beginning because a trail byte cannot be told from a lead byte going
  // backwards. Example: "a", a pair at 1–2, then "b" at 3, with i = 3: k runs 0, 1, 3 and the
  // result is 1.
  for (std::size_t k = 0; k < i && k < text.size(); k = Next(text, k)) start = k;
  return start;
}

std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i = Next(path, i)) {
    if (!IsSeparator(path, i)) continue;
    parts.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  // The text after the last separator is always added, so "a\" gives {"a", ""} and an empty path
  // gives {""}.
  parts.push_back(path.substr(start));
  return parts;
}

namespace {

template <typename Parts>
std::string JoinParts(const Parts& components, char separator) {
  std::string out;
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) out.push_back(separator);
    out.append(components[i]);
  }
  return out;
}

}  // namespace

std::string Join(const std::vector<std::string_view>& components, char separator) {
  return JoinParts(components, separator);
}

std::string Join(const std::vector<std::string>& components, char separator) {
  return JoinParts(components, separator);
}

bool EndsInSeparator(std::string_view text) {
  bool separator = false;
  // Only the last character decides; empty text gives false.
  for (std::size_t i = 0; i < text.size(); i = Next(text, i)) separator = IsSeparator(text, i);
  return separator;
}

std::string_view LastComponent(std::string_view path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); i = Next(path, i))
    if (IsSeparator(path, i)) start = i + 1;
  return path.substr(start);
}

void NormaliseSeparators(char* text, std::size_t length) {
  const std::string_view view(text, length);
  for (std::size_t i = 0; i < length; i = Next(view, i))
    if (IsSeparator(view, i)) text[i] = '\\';
}

void NormaliseSeparators(std::string& text) { NormaliseSeparators(text.data(), text.size()); }

}  // namespace platform::cp932
