// Which bytes of a CP932 text belong to double-byte characters.
//
// A '\' or '/' byte marked double-byte is the second byte of a character and never a
// folder separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class DoubleByteMap {
 public:
  // Scans from the start: a lead byte marks itself and the byte after it as double-byte
  // and the scan goes on after the pair; a lead byte in the last position marks only
  // itself; every other byte is single. The view ends the text (no zero byte needed).
  explicit DoubleByteMap(std::string_view text);

  std::size_t size() const { return marks_.size(); }
  // False for positions at or beyond the end.
  bool IsDoubleByte(std::size_t position) const {
    return position < marks_.size() && marks_[position] != 0;
  }
  // True for a single-byte '\' or '/' at the position in the text the map was made of.
  bool IsSeparator(std::string_view text, std::size_t position) const;

 private:
  std::vector<unsigned char> marks_;
};

// Every single-byte '/' or '\' of the text turned into '\'.
void NormaliseSeparators(std::string& text);
// The same in place on `length` bytes, without a map (no allocation per name).
void NormaliseSeparators(std::uint8_t* text, std::size_t length);

}  // namespace engine
