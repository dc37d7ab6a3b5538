#include "engine/bit_reader.h"

namespace engine {

namespace {

inline std::uint64_t LoadBigEndian64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];  // compilers turn this into one load + bswap
  return v;
}

}  // namespace

BitReader::BitReader(InputStream& source)
    : source_(source), buffer_(static_cast<std::size_t>(kChunk + kMargin), 0) {
  // The window starts cleared: 32 zero bits stand in front of the stream, so the first
  // Consume(32) brings in the stream's first 32 bits.
  bits_ = 0;
  count_ = 32;
  FillBuffer();
  Refill();
}

std::uint32_t BitReader::ConsumeLong(int n) {
  while (n > 32) {
    Consume(32);
    n -= 32;
  }
  return Consume(n);
}

bool BitReader::FillBuffer() {
  if (ended_) return false;
  const std::int32_t want = kChunk;
  int got = source_.Read(buffer_.data(), &want);
  if (got <= 0) {
    ended_ = true;  // a negative count is the end of the input as well
    position_ = held_ = 0;
    return false;
  }
  if (got > kChunk) got = kChunk;
  held_ = got;
  position_ = 0;
  bytesRead_ += static_cast<std::uint64_t>(got);
  return true;
}

// Brings count_ to at least 57 bits. With 8 bytes at hand, one big-endian word load
// covers the refill: it adds (63 - count_) / 8 whole bytes, and the bits it places below
// the new count_ are the next stream bits, which the following load ORs in again.
void BitReader::Refill() {
  while (count_ <= 56) {
    if (held_ - position_ >= 8) {
      bits_ |= LoadBigEndian64(buffer_.data() + position_) >> count_;
      position_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    if (position_ >= held_) {
      if (!FillBuffer()) {
        // Zero filler after the end: every bit below count_ is still zero here, since
        // all bytes a word load had looked at were loaded in full before the end.
        fillerBits_ += 64 - count_;
        count_ = 64;
        return;
      }
      continue;
    }
    bits_ |= static_cast<std::uint64_t>(buffer_[static_cast<std::size_t>(position_++)]) << (56 - count_);
    count_ += 8;
  }
}

}  // namespace engine
