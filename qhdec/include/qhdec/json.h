// The small JSON writer of the machine-readable listing.
//
// A handful of strings and integers, written as they come: no document is ever held
// whole, so an archive of millions of entries lists in constant memory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qhdec {

// `utf8` (valid UTF-8) as a JSON string literal: quotes, backslashes and control
// characters escaped, everything else as it is.
std::string JsonString(std::string_view utf8);

// UTF-8 text for bytes that should be UTF-8 but may not be: every byte that is not part
// of a well-formed sequence shows as the four characters "\xHH". False when any did.
bool Utf8OrEscaped(std::string_view bytes, std::string& shown);

// CP932 -> UTF-8 for display: false when some character does not convert; that
// character's bytes then show as "\xHH" each and the rest is converted.
bool Cp932AsUtf8(std::string_view cp932, std::string& utf8);

// A stored name for the listing: CP932 converted to UTF-8 with '/' between folders.
// False when some character does not convert; that character's bytes then show as
// "\xHH" each and the rest is converted.
bool StoredNameAsUtf8(std::string_view cp932Name, std::string& utf8);

// Lower-case hexadecimal digits of every byte.
std::string HexBytes(std::string_view bytes);

// "YYYY-MM-DDTHH:MM:SSZ" of a count of seconds since 1970-01-01 00:00:00 UTC.
std::string IsoUtcTime(std::int64_t seconds);

}  // namespace qhdec
