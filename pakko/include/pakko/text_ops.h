// Byte-text helpers for code page 932 text. Searching and replacing walk the text one
// character at a time, so the second byte of a double-byte character is never matched;
// a lead byte in the last position counts as a character of its own.
#pragma once

#include <string>
#include <string_view>

namespace pakko {

// Replaces every occurrence of `from` (not empty) that starts on a character boundary.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Replaces every single-byte `from` character by `to`; bytes of double-byte characters stay.
void ReplaceChar(std::string& text, char from, char to);
void ReplaceChar(char* text, std::size_t length, char from, char to);

// First character-aligned occurrence of `what` at or after `from`, or npos.
std::size_t FindText(std::string_view text, std::string_view what);

// White space: space, tab, line feed, carriage return, vertical tab, form feed.
bool IsWhite(char c);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

// Removes every double quote at the start and every double quote at the end.
std::string StripQuotes(std::string_view text);

}  // namespace pakko
