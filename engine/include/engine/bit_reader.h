// Reads the compressed stream most significant bit first.
//
// Window() is the next 32 bits the decoder has not used yet; Consume(n) moves n bits on.
// Bits come through a 64-bit buffer refilled a word at a time. After the end of the
// input the reader supplies zero bits.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input_stream.h"

namespace engine {

class BitReader {
 public:
  // Reads the first chunk of the stream at once; the window starts cleared.
  explicit BitReader(InputStream& source);

  std::uint32_t Window() const { return static_cast<std::uint32_t>(bits_ >> 32); }

  // Moves n bits of the stream into the window and returns the new window. n <= 0
  // consumes nothing; n > 32 consumes all n bits (the window then holds the last 32).
  std::uint32_t Consume(int n) {
    if (n <= 0) return Window();
    if (n > 32) return ConsumeLong(n);
    bits_ <<= n;  // n <= 32 < 64
    count_ -= n;
    if (count_ < 32) Refill();
    return Window();
  }

  // True once the decoder has used a filler bit: the stream ended in the middle of a code,
  // so whatever was decoded from there on is not the archive's data. Filler sits below
  // every real bit, so it has been used exactly when more filler went in than is left.
  bool overran() const { return fillerBits_ > count_; }

  // Bytes taken from the source so far (for tests and diagnostics).
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  static constexpr int kChunk = 64 * 1024;  // a multiple of 4: keeps scrambling aligned
  static constexpr int kMargin = 8;         // room for the 8-byte load at the end

  std::uint32_t ConsumeLong(int n);
  void Refill();
  bool FillBuffer();

  InputStream& source_;
  std::vector<std::uint8_t> buffer_;  // kChunk + kMargin bytes
  int position_ = 0;
  int held_ = 0;
  bool ended_ = false;
  std::uint64_t bytesRead_ = 0;
  // Upcoming bits, first one at bit 63; count_ of them are valid (>= 32 between calls).
  std::uint64_t bits_ = 0;
  int count_ = 0;
  std::int64_t fillerBits_ = 0;  // zero bits put in after the end of the input
};

}  // namespace engine
