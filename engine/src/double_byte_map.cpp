/*
 * Marks which bytes of a text belong to double-byte characters, so that a trail byte equal to a
 * slash or backslash is not taken for a separator. `NormaliseSeparators` uses the same pairing to
 * rewrite single-byte '/' as '\\'.
 */
#include "engine/double_byte_map.h"

#include "platform/text.h"

namespace engine {

DoubleByteMap::DoubleByteMap(std::string_view text) : marks_(text.size(), 0) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (platform::IsLeadByte(static_cast<unsigned char>(text[i]))) {
      marks_[i] = 1;
      // A lead byte in the last position has no trail byte, so only the lead byte itself is
      // marked.
      if (i + 1 < text.size()) marks_[i + 1] = 1;
      i += 2;
    } else {
      ++i;
    }
  }
}

bool DoubleByteMap::IsSeparator(std::string_view text, std::size_t position) const {
  if (position >= text.size() || IsDoubleByte(position)) return false;
  return text[position] == '\\' || text[position] == '/';
}

void NormaliseSeparators(std::string& text) {
  NormaliseSeparators(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
}

// The scan of DoubleByteMap: a lead byte and the byte after it are one character.
void NormaliseSeparators(std::uint8_t* text, std::size_t length) {
  std::size_t i = 0;
  while (i < length) {
    if (platform::IsLeadByte(text[i])) {
      // A lead byte at the very end steps `i` past `length`, which ends the loop.
      i += 2;
      continue;
    }
    if (text[i] == '/') text[i] = '\\';
    ++i;
  }
}

}  // namespace engine
