// Reads the two code tables at the start of the stream and decodes token symbols and
// match lengths with them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/bit_reader.h"
#include "engine/code_table.h"
#include "engine/format.h"
#include "engine/input_stream.h"

namespace engine {

class SymbolDecoder {
 public:
  static constexpr int kTokenSymbols = format::kTokenSymbols;
  static constexpr int kLengthSymbols = format::kLengthSymbols;
  static constexpr int kLengthEscape = format::kLengthEscape;
  static constexpr int kLookupBits = 12;

  // Reads both tables of lengths from the stream and builds the decoding tables. The
  // window then holds the first 32 bits after the lengths.
  explicit SymbolDecoder(InputStream& source);

  // A token symbol 0 ... 767. Sets codeError (and returns 0, consuming nothing) when the
  // bits match no code.
  std::uint32_t DecodeSymbol() {
    BitReader::Cursor c = reader_.Take();
    reader_.Fill(c);
    const std::uint32_t symbol = DecodeSymbolFilled(c);
    reader_.Put(c);
    return symbol;
  }

  // A length value before the +2 of the match (an escaped value is returned as read).
  std::uint32_t DecodeLength() {
    BitReader::Cursor c = reader_.Take();
    reader_.Fill(c);
    const std::uint32_t value = DecodeLengthFilled(c);
    reader_.Put(c);
    return value;
  }

  // Forms for a hot loop that makes sure, before every token, that the cursor holds at
  // least 44 bits (BitReader::Fill gives 56 or more). A code settled by a table cell is
  // at most 11 bits (symbols) or 12 bits (lengths) and is dropped without a refill
  // check: 44 - 11 = 33 bits remain for the length, whose search would need 32 in the
  // window, and at least 33 - 12 = 21 after it. Longer codes refill as they go, so a
  // long symbol still leaves 32 for its length. After DecodeLengthFilled the cursor may
  // hold as few as 20 bits, enough for nothing but the next Fill.
  std::uint32_t DecodeSymbolFilled(BitReader::Cursor& c) {
    const std::uint32_t found = fast_[c.Window() >> (32 - kLookupBits)];
    if (found & kFastDirect) [[likely]] {
      BitReader::Drop(c, static_cast<int>((found >> 16) & 0xFF));
      return found & 0xFFFF;
    }
    reader_.Put(c);
    const std::uint32_t symbol = DecodeLongSymbol(found);
    c = reader_.Take();
    return symbol;
  }

  std::uint32_t DecodeLengthFilled(BitReader::Cursor& c) {
    const std::uint32_t found = lengthFast_[c.Window() >> (32 - kLookupBits)];
    if (found & kFastDirect) [[likely]] {
      BitReader::Drop(c, static_cast<int>((found >> 16) & 0xFF));
      return found & 0xFF;
    }
    reader_.Put(c);
    const std::uint32_t value = DecodeLongLength();
    c = reader_.Take();
    return value;
  }

  bool codeError() const { return codeError_; }

  const CodeTable& tokenTable() const { return tokens_; }
  const CodeTable& lengthTable() const { return lengths_; }
  BitReader& reader() { return reader_; }
  const BitReader& reader() const { return reader_; }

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
  // Packed results of the tables and searches: bit 31 direct (a table cell settles it),
  // bits 16 ... 30 the bits to consume, bits 0 ... 15 the symbol. A search that matches
  // nothing sets codeError and gives symbol 0 with nothing to consume.
  static constexpr std::uint32_t kFastDirect = 0x80000000u;
  static std::uint32_t Packed(std::uint32_t used, std::uint32_t symbol) { return used << 16 | symbol; }

  void BuildLookup();
  void BuildLengthTables();
  std::uint32_t FindLongSymbol(std::uint32_t window, std::uint32_t position);
  std::uint32_t FindLength(std::uint32_t window);
  // The searches, with the reader moved on by the code found (and, for the escape, by
  // the width and the value that follow). They work on the reader's members: they are
  // rare, and a hot loop's cursor whose address is taken could no longer live in
  // registers.
  std::uint32_t DecodeLongSymbol(std::uint32_t position);
  std::uint32_t DecodeLongLength();

  BitReader reader_;
  CodeTable tokens_{kTokenSymbols};
  CodeTable lengths_{kLengthSymbols};
  std::array<SortedEntry, kTokenSymbols> sorted_{};
  std::array<std::uint16_t, 1 << kLookupBits> lookup_{};
  // Per cell: kFastDirect | length << 16 | symbol when the cell's entry is shorter than
  // 12 bits, else the sorted position where the search starts.
  std::array<std::uint32_t, 1 << kLookupBits> fast_{};
  // Per cell: the first length symbol whose code can match a window with these top
  // 12 bits (127, the escape, when none); the search in FindLength starts there.
  std::array<std::uint8_t, 1 << kLookupBits> lengthStart_{};
  // Per cell: kFastDirect | Packed(length, symbol) when that first symbol has a code of at
  // most 12 bits (it then matches every window of the cell), else 0.
  std::array<std::uint32_t, 1 << kLookupBits> lengthFast_{};
  bool codeError_ = false;
};

}  // namespace engine
