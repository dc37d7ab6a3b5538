// A plain, slow decoder of the compressed stream that the differential tests hold the
// engine's decoder to. It is written for being obviously right, not fast: bits are
// taken one at a time through a 32-bit window, token codes are found through the sorted
// code list and its 4096-cell lookup with a linear search, lengths by a linear search
// over the 128 length codes, and the history is two 256 x 256 arrays with an explicit
// empty value. Only the input interface and CodeTable::Build come from the engine.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/code_table.h"
#include "engine/input_stream.h"

namespace enginetest {

// The compressed stream, one bit at a time. The window holds the 32 bits shifted in
// last, the most recent at bit 0; after the decoder's first Consume(32) its top bits are
// the next bits that decoding has not used. After the end of the input it supplies zero
// bits (filler).
class ReferenceBitReader {
 public:
  // Takes the first chunk of the stream at once; the window starts cleared.
  explicit ReferenceBitReader(engine::InputStream& source);

  // Shifts the next n bits into the window (any n; n <= 0 shifts nothing) and returns it.
  std::uint32_t Consume(int n);
  std::uint32_t window() const { return window_; }

  // True once decoding has used a filler bit, that is a filler bit has left the window's
  // look-ahead: the stream ended inside a code, and what was decoded from there on is
  // not the archive's data.
  bool usedFiller() const { return ended_ && consumed_ > realBits_ + 32; }

 private:
  static constexpr int kChunk = 512;

  std::uint32_t NextBit();
  std::uint8_t NextByte();

  engine::InputStream& source_;
  std::uint8_t buffer_[kChunk] = {};
  int held_ = 0;
  int position_ = 0;
  bool ended_ = false;          // Read has reported the end; only filler from then on
  std::uint64_t realBits_ = 0;  // bits of the bytes the source delivered
  std::uint8_t pending_ = 0;    // the current byte's bits not yet shifted, at the top
  int pendingCount_ = 0;
  std::uint32_t window_ = 0;
  std::uint64_t consumed_ = 0;  // bits shifted into the window so far
};

// What the top bits of a window decode to: a symbol and its code length, or symbol -1.
struct ReferenceMatch {
  int symbol;
  int length;
};

// Reads the two tables of code lengths from the start of the stream and decodes token
// symbols and length values with them.
class ReferenceSymbolDecoder {
 public:
  static constexpr int kTokens = 768;
  static constexpr int kLengths = 128;
  static constexpr int kEscape = 127;

  explicit ReferenceSymbolDecoder(engine::InputStream& source);

  // A token symbol 0 ... 767; sets codeError and returns 0 (consuming nothing) when no
  // code matches.
  int DecodeSymbol();
  // A length value before the +2 of the match; an escaped value as read.
  std::uint32_t DecodeLength();

  // The token, and the length symbol (127 for the escape), that a window starting with
  // the given bits decodes to, without consuming anything.
  ReferenceMatch MatchToken(std::uint32_t window) const;
  ReferenceMatch MatchLength(std::uint32_t window) const;

  bool codeError() const { return codeError_; }
  ReferenceBitReader& reader() { return reader_; }
  const engine::CodeTable& tokenTable() const { return tokens_; }
  const engine::CodeTable& lengthTable() const { return lengths_; }

 private:
  struct Entry {
    std::uint32_t code;
    std::uint16_t length;
    std::uint16_t symbol;
  };

  ReferenceBitReader reader_;
  engine::CodeTable tokens_{kTokens};
  engine::CodeTable lengths_{kLengths};
  std::vector<Entry> sorted_;          // 768 token codes in ascending order of code
  std::vector<std::uint16_t> lookup_;  // 4096 cells: a sorted position per top 12 bits
  bool codeError_ = false;
};

// One block's output and history. Apply carries out one token whose symbol (and, for a
// new match, length value) has been decoded; test generators use it as well to follow
// the block while they write tokens.
class ReferenceBlockState {
 public:
  static constexpr std::int64_t kEmpty = -1;  // the source of a slot that holds nothing

  ReferenceBlockState();

  // Starts a block of `size` bytes in `buffer` with every slot empty.
  void Start(std::uint8_t* buffer, std::int32_t size);

  // Literal, new match (symbol < 256, with lengthValue) or repeat match. Returns 0, 1
  // when the match would run past the block, 2 when its slot is empty.
  int Apply(int symbol, std::uint32_t lengthValue);

  // Relative slot s of the current context (255 the newest): where its token began
  // (kEmpty if nothing) and its length.
  std::int64_t SlotSource(int s) const;
  std::int32_t SlotLength(int s) const;

  std::int32_t produced() const { return produced_; }
  std::int32_t blockSize() const { return blockSize_; }
  std::int32_t contextPos() const { return contextPos_; }

 private:
  int Physical(int context, int relative) const;

  std::uint8_t* output_ = nullptr;
  std::int32_t blockSize_ = 0;
  std::int32_t produced_ = 0;
  std::int32_t contextPos_ = 0;
  std::vector<int> ringPosition_;         // 256: per context byte, where its next record goes
  std::vector<std::int64_t> slotSource_;  // 256 x 256, context byte x 256 + slot
  std::vector<std::int32_t> slotLength_;  // 256 x 256
};

// Decodes blocks like the engine's BlockDecoder.
class ReferenceBlockDecoder {
 public:
  explicit ReferenceBlockDecoder(engine::InputStream& source) : symbols_(source) {}

  void SetOutput(std::uint8_t* buffer, std::int32_t size) { block_.Start(buffer, size); }

  // Decodes tokens until produced() reaches min(end, blockSize()). Returns 0, 1 or 2:
  // 1 or 2 from a token that failed, else 2 when a code error happened at any time or
  // decoding has used filler, else 0.
  int DecodeUpTo(std::int64_t end);

  // True when the last DecodeUpTo call stopped at a failing token: the block can go no
  // further.
  bool stoppedOnToken() const { return stoppedOnToken_; }

  std::int32_t produced() const { return block_.produced(); }
  std::int32_t blockSize() const { return block_.blockSize(); }
  ReferenceSymbolDecoder& symbols() { return symbols_; }

 private:
  ReferenceSymbolDecoder symbols_;
  ReferenceBlockState block_;
  bool stoppedOnToken_ = false;
};

}  // namespace enginetest
