// Whole archives checked against bytes worked out by hand from the format, so that the
// writer is held to the format itself and not only to agreement with our reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qhpack/writer.h"

namespace qhpack {
namespace {

// Bits written out by hand: "1", "001", ... or a value in a fixed number of bits.
class HandBits {
 public:
  HandBits& Code(const std::string& bits) {
    for (char c : bits) Bit(c == '1');
    return *this;
  }
  HandBits& Field(std::uint32_t value, int width, int times = 1) {
    for (int t = 0; t < times; ++t)
      for (int i = width - 1; i >= 0; --i) Bit((value >> i) & 1);
    return *this;
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out = bytes_;
    if (count_ % 8) out.push_back(static_cast<std::uint8_t>(current_ << (8 - count_ % 8)));
    return out;
  }

 private:
  void Bit(bool b) {
    current_ = static_cast<std::uint8_t>((current_ << 1) | (b ? 1 : 0));
    if (++count_ % 8 == 0) {
      bytes_.push_back(current_);
      current_ = 0;
    }
  }
  std::vector<std::uint8_t> bytes_;
  std::uint8_t current_ = 0;
  std::uint64_t count_ = 0;
};

std::vector<std::uint8_t> Header(std::uint8_t flags, std::uint8_t check, std::uint32_t total, std::uint32_t directory,
                                 std::uint32_t count) {
  std::vector<std::uint8_t> h = {'q', 'h', '0', '1', '0', '6', flags, check};
  for (std::uint32_t v : {total, directory, count})
    for (int shift = 24; shift >= 0; shift -= 8) h.push_back(static_cast<std::uint8_t>(v >> shift));
  return h;
}

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One entry "a" holding "a", time 0, every byte a literal.
//
// Directory block (10 bytes): size 00 00 00 01, time 00 00 00 00, name 61 00.
// Tokens: directory 8 x literal 00, 1 x literal 01, 1 x literal 61; data block: literal 61.
// Symbols: 512 (literal 00) 8 times, 609 (literal 61) twice, 513 (literal 01) once.
// Token lengths: the only best choice for 8, 2, 1 is 1, 2, 3 bits. The 765 unused symbols
// share the remaining eighth as evenly as possible (2a + b = 1024, a + b = 765: 259 of 12
// bits, 506 of 13 bits), the lower symbol numbers taking the longer codes: 0 ... 505 get 13
// bits, 506 ... 511, 514 ... 608 and 610 ... 767 get 12.
// Length table: nothing used, 128 symbols share the space evenly: all 7 bits.
// Codes, longest first, then by symbol: the 13-bit codes are 0 ... 505; the 12-bit codes
// continue at (505 + 1) >> 1 = 253 up to 511; symbol 513 gets (511 + 1) >> 9 = 001, symbol
// 609 then 01, symbol 512 then 1.
// Token bits: 1 1 1 001 1 1 1 1 01 1 | 01.
std::vector<std::uint8_t> LiteralStream() {
  HandBits bits;
  bits.Field(13, 5, 506).Field(12, 5, 6).Field(1, 5).Field(3, 5).Field(12, 5, 95).Field(2, 5).Field(12, 5, 158);
  bits.Field(7, 5, 128);
  bits.Code("1").Code("1").Code("1").Code("001").Code("1").Code("1").Code("1").Code("1").Code("01").Code("1");
  bits.Code("01");
  return bits.Bytes();
}

TEST(HandBytes, LiteralsOnlyArchiveInEveryContainer) {
  const std::vector<Entry> entries = {{"a", {'a'}, 0}};
  const std::vector<std::uint8_t> stream = LiteralStream();
  ASSERT_EQ(stream.size(), 560u + 2u) << "4480 bits of lengths and 15 token bits";

  // "ab": key 0xFFFFB4FA, check byte 0xC6 (worked out in the password tests).
  std::vector<std::uint8_t> scrambled = stream;
  const std::uint8_t key[4] = {0xFF, 0xFF, 0xB4, 0xFA};
  for (std::size_t k = 0; k < scrambled.size(); ++k) scrambled[k] ^= key[k % 4];

  const std::vector<std::uint8_t> plain = Join(Header(0, 0, 11, 10, 1), stream);
  const std::vector<std::uint8_t> stub = {'M', 'Z', 0x90, 0x00, 0xFF};
  // 582 = 0x246 bytes of archive.
  std::vector<std::uint8_t> sfx = Join(Join(stub, plain), {0x00, 0x00, 0x02, 0x46});

  struct Case {
    const char* what;
    Options options;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"plain", Options{"", {}, true}, plain},
      {"password", Options{"ab", {}, true}, Join(Header(4, 0xC6, 11, 10, 1), scrambled)},
      {"self-extracting", Options{"", stub, true}, sfx},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out;
    std::string error;
    ASSERT_TRUE(WriteArchive(entries, c.options, out, &error)) << c.what << ": " << error;
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

// One entry "a", no data, time 0, with matches allowed.
//
// Directory block: 00 00 00 00 00 00 00 00 61 00.
// Position 0: literal 00 (never recorded). Position 1: context 00 has no records: literal
// 00, recorded under 00 as (1, 1). Position 2: the one slot of context 00 (relative 255)
// starts at 1; bytes 1 ... 6 equal bytes 2 ... 7, byte 7 (00) differs from byte 8 (61): a run
// of 6, beating the repeat of length 1: new match on slot 255, length 6 (value 4), recorded
// as (2, 6). Position 8: 61 matches neither slot: literal 61. Position 9: context 61 is
// empty: literal 00. No data block.
// Symbols: 512 three times, 255 once, 609 once; lengths: value 4 once.
// Token lengths: 1, 2, 3 bits (the only best choice for 3, 1, 1); between the equal 255
// and 609 the lower number takes the longer code: 255 gets 3 bits, 609 gets 2. The 765
// unused symbols again: the 506 lowest (0 ... 254, 256 ... 506) 13 bits, the others 12.
// Codes as above: 255 = 001, 609 = 01, 512 = 1.
// Length table: value 4 gets 1 bit; the 127 unused share the other half, 126 of 8 bits
// (0 ... 3, 5 ... 126) and symbol 127 with 7 bits. Codes: the 8-bit ones 0 ... 125, then
// symbol 127 = (125 + 1) >> 1 = 0111111, symbol 4 = (63 + 1) >> 6 = 1.
// Token bits: 1 1 001 1 01 1.
TEST(HandBytes, NewMatchArchive) {
  HandBits bits;
  bits.Field(13, 5, 255).Field(3, 5).Field(13, 5, 251).Field(12, 5, 5).Field(1, 5).Field(12, 5, 96).Field(2, 5).Field(
      12, 5, 158);
  bits.Field(8, 5, 4).Field(1, 5).Field(8, 5, 122).Field(7, 5);
  bits.Code("1").Code("1").Code("001").Code("1").Code("01").Code("1");
  const std::vector<std::uint8_t> expected = Join(Header(0, 0, 10, 10, 1), bits.Bytes());

  std::vector<std::uint8_t> out;
  std::string error;
  ASSERT_TRUE(WriteArchive({{"a", {}, 0}}, Options{}, out, &error)) << error;
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace qhpack
