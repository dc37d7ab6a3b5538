#include "pakko/text_ops.h"

#include "platform/cp932.h"

namespace pakko {

using platform::cp932::CharLength;

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (!from.empty() && text.substr(i, from.size()) == from) {
      out.append(to);
      i += from.size();
      continue;
    }
    const std::size_t n = CharLength(text, i);
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

void ReplaceChar(char* text, std::size_t length, char from, char to) {
  std::string_view view(text, length);
  for (std::size_t i = 0; i < length;) {
    const std::size_t n = CharLength(view, i);
    if (n == 1 && text[i] == from) text[i] = to;
    i += n;
  }
}

void ReplaceChar(std::string& text, char from, char to) { ReplaceChar(text.data(), text.size(), from, to); }

std::size_t FindText(std::string_view text, std::string_view what) {
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
    if (text.substr(i, what.size()) == what) return i;
  }
  return std::string_view::npos;
}

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string TrimRight(std::string_view text) {
  // A white-space byte is never the second byte of a double-byte character (those are
  // 0x40 and up), so trimming from the end cannot split a character.
  std::size_t end = text.size();
  while (end > 0 && IsWhite(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsWhite(text[start])) ++start;
  return TrimRight(text.substr(start));
}

std::string StripQuotes(std::string_view text) {
  // '"' (0x22) is never the second byte of a double-byte character either.
  std::size_t start = 0, end = text.size();
  while (start < end && text[start] == '"') ++start;
  while (end > start && text[end - 1] == '"') --end;
  return std::string(text.substr(start, end - start));
}

}  // namespace pakko
