// Reads the two code tables at the start of the stream and decodes token symbols and
// match lengths with them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bit_reader.h"
#include "engine/code_table.h"
#include "engine/input_stream.h"

namespace engine {

class SymbolDecoder {
 public:
  static constexpr int kTokenSymbols = 768;  // 256 new-match slots, 256 repeat slots, 256 bytes
  static constexpr int kLengthSymbols = 128;  // 127 direct lengths and the escape
  static constexpr int kLengthEscape = 127;
  static constexpr int kLengthBits = 5;
  // Bytes of transmitted lengths at the start of the stream: (768 + 128) * 5 bits.
  static constexpr int kTableBytes = (kTokenSymbols + kLengthSymbols) * kLengthBits / 8;
  static constexpr int kLookupBits = 12;

  // Reads both tables of lengths from the stream and builds the decoding tables. The
  // window then holds the first 32 bits after the lengths.
  explicit SymbolDecoder(InputStream& source);

  // A token symbol 0 ... 767. Sets codeError (and returns 0, consuming nothing) when the
  // bits match no code.
  std::uint32_t DecodeSymbol() {
    const std::uint32_t window = reader_.Window();
    const std::uint32_t fast = fast_[window >> (32 - kLookupBits)];
    // One lookup settles every code shorter than the cell's 12 bits.
    if (fast & kFastDirect) {
      reader_.Consume(static_cast<int>((fast >> 16) & 0xFF));
      return fast & 0xFFFF;
    }
    return DecodeSymbolSlow(window, fast & 0xFFFF);
  }

  // A length value before the +2 of the match (an escaped value is returned as read).
  std::uint32_t DecodeLength();

  bool codeError() const { return codeError_; }

  const CodeTable& tokenTable() const { return tokens_; }
  const CodeTable& lengthTable() const { return lengths_; }
  BitReader& reader() { return reader_; }

  struct SortedEntry {
    std::uint32_t code;
    std::uint16_t length;
    std::uint16_t symbol;
  };
  // The token codes in ascending order, and the 4096 cells addressed by the window's top
  // 12 bits: the smallest sorted position whose code starts with those bits, or the
  // nearest one below.
  const std::array<SortedEntry, kTokenSymbols>& sorted() const { return sorted_; }
  const std::array<std::uint16_t, 1 << kLookupBits>& lookup() const { return lookup_; }

 private:
  static constexpr std::uint32_t kFastDirect = 0x80000000u;

  void BuildLookup();
  void BuildLengthStarts();
  std::uint32_t DecodeSymbolSlow(std::uint32_t window, std::uint32_t position);

  BitReader reader_;
  CodeTable tokens_{kTokenSymbols};
  CodeTable lengths_{kLengthSymbols};
  std::array<SortedEntry, kTokenSymbols> sorted_{};
  std::array<std::uint16_t, 1 << kLookupBits> lookup_{};
  // Per cell: kFastDirect | length << 16 | symbol when the cell's entry is shorter than
  // 12 bits, else the sorted position where the search starts.
  std::array<std::uint32_t, 1 << kLookupBits> fast_{};
  // Per cell: the first length symbol whose code can match a window with these top
  // 12 bits (128 when none); the search in DecodeLength starts there.
  std::array<std::uint8_t, 1 << kLookupBits> lengthStart_{};
  bool codeError_ = false;
};

}  // namespace engine
