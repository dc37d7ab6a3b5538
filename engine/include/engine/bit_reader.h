// Reads the compressed stream most significant bit first.
//
// Window() is the next 32 bits the decoder has not used yet; Consume(n) moves n bits on.
// Bits come through a 64-bit buffer refilled a word at a time. After the end of the
// input the reader supplies zero bits.
//
// Hot loops work on a Cursor instead: a copy of the bit buffer and read position held in
// local variables. Every byte the decoder stores may alias any member of the reader, so
// members would be reloaded after each output byte; locals stay in registers. Take()
// hands the state out, Put() takes it back, and between the two only the cursor counts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input_stream.h"

namespace engine {

class BitReader {
 public:
  struct Cursor {
    // Upcoming bits, first one at bit 63; `count` of them are valid: at least 32 between
    // the reader's own calls, while a hot loop keeps its own bit budget.
    std::uint64_t bits;
    int count;
    const std::uint8_t* next;  // next byte of the chunk not yet in `bits`
    const std::uint8_t* end;   // end of the bytes held

    std::uint32_t Window() const { return static_cast<std::uint32_t>(bits >> 32); }
  };

  // Reads the first chunk of the stream at once; the window starts cleared.
  explicit BitReader(InputStream& source);

  std::uint32_t Window() const { return static_cast<std::uint32_t>(bits_ >> 32); }

  // Moves n bits of the stream into the window and returns the new window. n <= 0
  // consumes nothing; n > 32 consumes all n bits (the window then holds the last 32).
  std::uint32_t Consume(int n) {
    Cursor c = Take();
    Skip(c, n);
    Put(c);
    return Window();
  }

  // Hands the state out to a cursor, and takes it back.
  Cursor Take() const {
    return Cursor{bits_, count_, buffer_.data() + position_, buffer_.data() + held_};
  }
  void Put(const Cursor& c) {
    bits_ = c.bits;
    count_ = c.count;
    position_ = static_cast<int>(c.next - buffer_.data());
  }

  // Drops n <= count bits without a refill check; the caller keeps the bit budget.
  static void Drop(Cursor& c, int n) {
    c.bits <<= n;  // n <= 32 < 64
    c.count -= n;
  }

  // Tops the cursor up to at least 56 bits whatever it holds, without a branch on the
  // count. With 8 bytes at hand one big-endian word load does it: it adds
  // (63 - count) / 8 whole bytes, and the bits it places below the new count are the
  // next stream bits, which the next load ORs in again; so it is harmless when count is
  // already high. (A count of 64 exists only after the end of the input, where the
  // slow path serves.) Only the last 7 bytes of a chunk take the slow path, which
  // works on the members: a cursor handed to a function by address could no longer
  // live in registers.
  void Fill(Cursor& c) {
    if (c.end - c.next >= 8) [[likely]] {
      c.bits |= LoadBigEndian64(c.next) >> c.count;
      c.next += (63 - c.count) >> 3;
      c.count |= 56;
      return;
    }
    Put(c);
    RefillSlow();
    c = Take();
  }

  // True once the decoder has used a filler bit: the stream ended in the middle of a code,
  // so whatever was decoded from there on is not the archive's data. Filler sits below
  // every real bit, so it has been used exactly when more filler went in than is left.
  bool overran() const { return fillerBits_ > count_; }

  // Bytes taken from the source so far (for tests and diagnostics).
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  // Moves the cursor n bits on, 0 <= n <= 32. Afterwards count >= 32 again.
  void Step(Cursor& c, int n) {
    Drop(c, n);
    if (c.count < 32) Fill(c);
  }

  // Any n: n <= 0 moves nothing, n > 32 goes in steps of 32.
  void Skip(Cursor& c, int n) {
    if (n <= 0) return;
    while (n > 32) {
      Step(c, 32);
      n -= 32;
    }
    Step(c, n);
  }

  static constexpr int kChunk = 64 * 1024;  // a multiple of 4: keeps scrambling aligned
  static constexpr int kMargin = 8;         // room for the 8-byte load at the end

  static std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];  // compilers turn this into one load + bswap
    return v;
  }

  void RefillSlow();
  bool FillBuffer();

  InputStream& source_;
  std::vector<std::uint8_t> buffer_;  // kChunk + kMargin bytes
  int position_ = 0;
  int held_ = 0;
  bool ended_ = false;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t bits_ = 0;
  int count_ = 0;
  std::int64_t fillerBits_ = 0;  // zero bits put in after the end of the input
};

}  // namespace engine
