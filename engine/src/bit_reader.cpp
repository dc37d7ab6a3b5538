#include "engine/bit_reader.h"

namespace engine {

BitReader::BitReader(InputStream& source)
    : source_(source), buffer_(static_cast<std::size_t>(kChunk + kMargin), 0) {
  // The window starts cleared: 32 zero bits stand in front of the stream, so the first
  // Consume(32) brings in the stream's first 32 bits.
  bits_ = 0;
  count_ = 32;
  FillBuffer();
  RefillSlow();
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

// The end of a chunk: byte by byte, then the next chunk, or filler after the last one.
// Brings count_ to at least 57 bits.
void BitReader::RefillSlow() {
  while (count_ <= 56) {
    if (held_ - position_ >= 8) {
      Cursor c = Take();
      Fill(c);
      Put(c);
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
