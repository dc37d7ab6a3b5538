/*
 * Turns archive bytes into pieces of JSON text. It escapes strings, checks UTF-8, converts CP932
 * stored names and renders bytes as hex and time stamps as ISO UTC text. The converters replace
 * each byte they cannot carry with a \xHH escape, so the result is always usable text. They return
 * false whenever that happened, so the caller can add the raw bytes in hex beside the readable
 * form.
 */
#include "qhdec/json.h"

#include "platform/cp932.h"
#include "platform/text.h"

namespace qhdec {
namespace {

// Length of the well-formed UTF-8 sequence at i, 0 when there is none (overlong forms,
// surrogates and values beyond U+10FFFF are not well-formed).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  // The cast to unsigned char keeps the comparisons with 0x80 and higher right whether plain char
  // is signed or not.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t length;
  // low and high bound only the first continuation byte; the later ones always use the full
  // 0x80..0xBF range.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    // The 0xE0 and 0xF0 lead bytes raise the lower bound, while 0xED and 0xF4 lower the upper
    // bound. For example, "ED A0 80" fails at the second-byte check because 0xA0 is above 0x9F.
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input counts as malformed instead of being read past the
  // end.
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

// Example: 0x81 becomes the four characters \x81. JsonString later doubles the backslash, so JSON
// output carries "\\x81".
std::string EscapedByte(unsigned char c) { return platform::Format("\\x%02X", c); }

}  // namespace

// Bytes of 0x80 and above pass through unchanged. The result is valid JSON only when the input is
// already UTF-8, which Utf8OrEscaped and Cp932AsUtf8 provide.
std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7F) out += platform::Format("\\u%04x", c);
        else out += ch;
    }
  }
  out += '"';
  return out;
}

// shown is cleared first. A malformed byte is escaped and the scan moves on by one byte only, so a
// valid sequence right after it is still kept. The function returns false if any byte was escaped.
bool Utf8OrEscaped(std::string_view bytes, std::string& shown) {
  shown.clear();
  bool clean = true;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) {
      shown += EscapedByte(static_cast<unsigned char>(bytes[i]));
      clean = false;
      ++i;
    } else {
      shown.append(bytes.substr(i, length));
      i += length;
    }
  }
  return clean;
}

// The result is false whenever the fallback runs, even if every character then converts on its
// own.
bool Cp932AsUtf8(std::string_view cp932, std::string& utf8) {
  if (platform::Cp932ToUtf8(cp932, utf8)) return true;
  // Character by character, so that one stray byte does not hide the rest of the text.
  utf8.clear();
  std::string piece;
  for (std::size_t i = 0; i < cp932.size();) {
    const std::size_t length = platform::cp932::CharLength(cp932, i);
    const std::string_view character(cp932.data() + i, length);
    if (platform::Cp932ToUtf8(character, piece)) {
      utf8 += piece;
    } else {
      for (const char c : character) utf8 += EscapedByte(static_cast<unsigned char>(c));
    }
    i += length;
  }
  return false;
}

// The loop steps by character, so a 0x5C that is the second byte of a double-byte character stays
// as it is.
bool StoredNameAsUtf8(std::string_view cp932Name, std::string& utf8) {
  // Separators first, character by character: a 0x5C or 0x2F after a lead byte is part
  // of that character.
  std::string slashed(cp932Name);
  for (std::size_t i = 0; i < slashed.size(); i = platform::cp932::Next(slashed, i))
    if (platform::cp932::IsSeparator(slashed, i)) slashed[i] = '/';
  return Cp932AsUtf8(slashed, utf8);
}

// Lowercase, two digits per byte: the bytes 0x81 0x5C give "815c".
std::string HexBytes(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::string IsoUtcTime(std::int64_t seconds) {
  // Civil date from a day count (proleptic Gregorian), exact for any 32-bit time stamp
  // and independent of the C library's range.
  std::int64_t days = seconds / 86400;
  // Both / and % truncate toward zero, so a negative time is moved to the day before. For example,
  // -1 gives days 0 and rest -1, which becomes days -1 and rest 86399, that is 23:59:59.
  std::int64_t rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const std::int64_t z = days + 719468;
  // Subtracting 146096 before dividing makes the division round down for negative z.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return platform::Format("%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(year),
                          static_cast<long long>(month), static_cast<long long>(day),
                          static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                          static_cast<long long>(rest % 60));
}

}  // namespace qhdec
