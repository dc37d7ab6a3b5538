// The one scanner of code page 932 (Shift-JIS) text: names stored in an archive, the
// archiver-DLL interfaces' command lines and paths, the install record. Host text on POSIX
// is never scanned with it (a UTF-8 byte in 0x80-0x9F or 0xE0-0xEF is no lead byte there);
// host paths have platform/host_path.h.
//
// Whether 0x2F can be a second byte: the trail bytes of real CP932 characters are
// 0x40-0x7E and 0x80-0xFC, so no character ever ends in 0x2F ('/'), while 0x5C ('\') is
// a common second byte. The scanner still follows the system's rule that the byte after a
// lead byte belongs to it, whatever its value: "\x81/" is one (invalid) character and holds
// no separator, exactly as the Windows path functions read it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::cp932 {

// True for a byte that starts a double-byte character: 0x80-0x9F and 0xE0-0xEF.
constexpr bool IsLeadByte(unsigned char c) { return (c >> 4) == 0x8 || (c >> 4) == 0x9 || (c >> 4) == 0xE; }

// Length of the character that starts at `i` (i < text.size()): 2 for a lead byte with a
// byte after it, else 1. A lead byte in the last position is a character of its own.
constexpr std::size_t CharLength(std::string_view text, std::size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The start of the character after the one starting at `i`.
constexpr std::size_t Next(std::string_view text, std::size_t i) { return i + CharLength(text, i); }

// The start of the character that ends just before position `i` (0 < i <= text.size()).
// Found by scanning from the start: a byte alone cannot tell whether it is a second byte.
std::size_t Previous(std::string_view text, std::size_t i);

// True when the character starting at `i` is a single-byte '\' or '/'. `i` must be the
// start of a character (reached by Next from 0).
constexpr bool IsSeparator(std::string_view text, std::size_t i) {
  return i < text.size() && CharLength(text, i) == 1 && (text[i] == '\\' || text[i] == '/');
}

// The components between single-byte separators, empty ones kept: "a\\b" -> {"a", "", "b"},
// "\\a\\" -> {"", "a", ""}, "" -> {""}.
std::vector<std::string_view> Split(std::string_view path);

// The components with `separator` between them.
std::string Join(const std::vector<std::string_view>& components, char separator);
std::string Join(const std::vector<std::string>& components, char separator);

// True when the last character is a single-byte separator.
bool EndsInSeparator(std::string_view text);

// The part after the last single-byte separator (the whole text when it has none).
std::string_view LastComponent(std::string_view path);

// Every single-byte '/' becomes '\'.
void NormaliseSeparators(std::string& text);
// The same in place on `length` bytes (no allocation per name).
void NormaliseSeparators(char* text, std::size_t length);

}  // namespace platform::cp932
