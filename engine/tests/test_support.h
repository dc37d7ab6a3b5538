// Small helpers for hand-built streams: a bit writer (most significant bit first) and
// an in-memory byte source with adjustable read sizes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/input_stream.h"

namespace enginetest {

class BitWriter {
 public:
  // Appends the low `count` bits of value, most significant first (count <= 32).
  void Put(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) PutBit((value >> i) & 1u);
  }
  // Appends a code given as text of '0' and '1'.
  void PutCode(const std::string& bits) {
    for (char c : bits) PutBit(c == '1' ? 1u : 0u);
  }
  void PutBit(std::uint32_t bit) {
    if (used_ % 8 == 0) bytes_.push_back(0);
    if (bit) bytes_.back() |= static_cast<std::uint8_t>(0x80u >> (used_ % 8));
    ++used_;
  }
  std::size_t bitCount() const { return used_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
};

// Serves its bytes in reads of at most `step` bytes; after the end returns endValue.
class ByteStream : public engine::InputStream {
 public:
  explicit ByteStream(std::vector<std::uint8_t> bytes, int step = 1 << 30, int endValue = 0)
      : bytes_(std::move(bytes)), step_(step), endValue_(endValue) {}
  int Read(std::uint8_t* buffer, const std::int32_t* count) override {
    ++reads;
    const std::size_t left = bytes_.size() - position_;
    if (left == 0) return endValue_;
    const std::size_t n = std::min<std::size_t>({left, static_cast<std::size_t>(*count),
                                                 static_cast<std::size_t>(step_)});
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
  }
  int reads = 0;

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  int step_;
  int endValue_;
};

// Code text ('0'/'1') of a left-aligned code of the given length (at most 32 bits).
inline std::string CodeText(std::uint32_t code, int length) {
  std::string text;
  for (int i = 0; i < length && i < 32; ++i) text += ((code >> (31 - i)) & 1u) ? '1' : '0';
  return text;
}

}  // namespace enginetest

namespace enginetest {

// A complete pair of code tables whose codes are easy to write by hand:
// tokens 0 ... 511 have 10-bit codes (the symbol's value), literals 512 ... 767 9-bit
// codes ("1" and the byte); the 128 length symbols have 7-bit codes (their value).
struct SimpleTables {
  static void Header(BitWriter& w) {
    for (int s = 0; s < 512; ++s) w.Put(10, 5);
    for (int s = 0; s < 256; ++s) w.Put(9, 5);
    for (int s = 0; s < 128; ++s) w.Put(7, 5);
  }
  static void Literal(BitWriter& w, std::uint8_t byte) {
    w.Put(1, 1);
    w.Put(byte, 8);
  }
  static void Literals(BitWriter& w, const std::string& bytes) {
    for (char c : bytes) Literal(w, static_cast<std::uint8_t>(c));
  }
  // A length value (match length minus 2): direct below 127, else the escape with the
  // smallest width that holds it.
  static void LengthValue(BitWriter& w, std::uint32_t value) {
    if (value < 127) {
      w.Put(value, 7);
      return;
    }
    int width = 1;
    while (width < 32 && (value >> width) != 0) ++width;
    Escape(w, width, value);
  }
  static void Escape(BitWriter& w, int width, std::uint32_t value) {
    w.Put(127, 7);
    w.Put(static_cast<std::uint32_t>(width - 1), 5);
    w.Put(value, width);
  }
  static void NewMatch(BitWriter& w, int slot, std::uint32_t length) {
    w.Put(static_cast<std::uint32_t>(slot), 10);  // "00" and the slot
    LengthValue(w, length - 2);
  }
  static void RepeatMatch(BitWriter& w, int slot) { w.Put(256u + static_cast<std::uint32_t>(slot), 10); }
};

}  // namespace enginetest
