#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "engine/symbol_decoder.h"
#include "test_support.h"

namespace {

using enginetest::BitWriter;
using enginetest::ByteStream;
using enginetest::SimpleTables;

TEST(SymbolDecoder, SimpleTablesDecodeHandWrittenTokensAndLengths) {
  BitWriter w;
  SimpleTables::Header(w);
  w.PutCode("1" "01100001");          // literal 0x61
  w.PutCode("00" "11111111");         // new match, slot 255
  w.PutCode("0001000");               // length value 8
  w.PutCode("01" "00000011");         // repeat match, slot 3
  w.PutCode("1111111" "00010" "101"); // escape, width 3, value 5
  w.PutCode("1111111" "00001" "11");  // escape, width 2, value 3 (below 127, accepted)
  ByteStream stream(w.bytes());
  engine::SymbolDecoder decoder(stream);
  EXPECT_EQ(decoder.DecodeSymbol(), 512u + 0x61);
  EXPECT_EQ(decoder.DecodeSymbol(), 255u);
  EXPECT_EQ(decoder.DecodeLength(), 8u);
  EXPECT_EQ(decoder.DecodeSymbol(), 256u + 3);
  EXPECT_EQ(decoder.DecodeLength(), 5u);
  EXPECT_EQ(decoder.DecodeLength(), 3u);
  EXPECT_FALSE(decoder.codeError());
}

TEST(SymbolDecoder, EscapeWithFieldOf31ReadsA32BitValue) {
  BitWriter w;
  SimpleTables::Header(w);
  w.PutCode("1111111" "11111");
  w.Put(0xDEADBEEFu, 32);
  w.PutCode("0000101");  // then a direct length value 5
  ByteStream stream(w.bytes());
  engine::SymbolDecoder decoder(stream);
  EXPECT_EQ(decoder.DecodeLength(), 0xDEADBEEFu);
  EXPECT_EQ(decoder.DecodeLength(), 5u);
}

// Token lengths 13, 13, 12, 11, 9, 9, 9 for symbols 0 ... 6, 10 for 7 ... 511 and 9 for
// the literals: a complete set. Longest first: s0 = 0000000000000, s1 = 0000000000001,
// s2 = 000000000001 (12 bits), s3 = 00000000001, s7 + i = i + 1 in 10 bits,
// s4, s5, s6 = 253, 254, 255 in 9 bits, literal b = "1" and the byte.
void LongCodeHeader(BitWriter& w) {
  const std::uint32_t first[] = {13, 13, 12, 11, 9, 9, 9};
  for (std::uint32_t l : first) w.Put(l, 5);
  for (int s = 7; s < 512; ++s) w.Put(10, 5);
  for (int s = 0; s < 256; ++s) w.Put(9, 5);
  for (int s = 0; s < 128; ++s) w.Put(7, 5);
}

TEST(SymbolDecoder, CodesOf12BitsAndMoreDecodeThroughTheSearch) {
  BitWriter w;
  LongCodeHeader(w);
  w.PutCode("0000000000001");  // s1: cell 0 starts at s0 and the search moves on
  w.PutCode("000000000001");   // s2: exactly 12 bits
  w.PutCode("0000000000000");  // s0
  w.PutCode("00000000001");    // s3
  w.PutCode("0000000001");     // s7
  w.Put(505, 10);              // s511
  w.Put(253, 9);               // s4
  w.Put(255, 9);               // s6
  w.PutCode("1" "01000001");   // literal 0x41
  ByteStream stream(w.bytes());
  engine::SymbolDecoder decoder(stream);
  const std::uint32_t expected[] = {1, 2, 0, 3, 7, 511, 4, 6, 512 + 0x41};
  for (std::uint32_t symbol : expected) EXPECT_EQ(decoder.DecodeSymbol(), symbol);
  EXPECT_FALSE(decoder.codeError());

  // Sorted positions 0, 1, 2 hold s0, s1, s2; cell 0 points at s0, cell 1 at s2.
  EXPECT_EQ(decoder.sorted()[0].symbol, 0);
  EXPECT_EQ(decoder.sorted()[1].symbol, 1);
  EXPECT_EQ(decoder.sorted()[2].symbol, 2);
  EXPECT_EQ(decoder.lookup()[0], 0);
  EXPECT_EQ(decoder.lookup()[1], 2);
}

TEST(SymbolDecoder, TablesFollowTheLengthsBitForBit) {
  // The very first bit of the stream is bit 7 of the first byte: lengths 1, 2, 2 for
  // tokens 0, 1, 2 and zero for all others give a table whose first codes differ from
  // those of lengths read one bit off.
  BitWriter w;
  w.Put(1, 5);
  w.Put(2, 5);
  w.Put(2, 5);
  for (int s = 3; s < 768 + 128; ++s) w.Put(0, 5);
  ByteStream stream(w.bytes());
  engine::SymbolDecoder decoder(stream);
  std::vector<std::uint32_t> weights(768, 0);
  weights[0] = 1;
  weights[1] = weights[2] = 2;
  engine::CodeTable table(768);
  table.Build(weights.data());
  EXPECT_EQ(decoder.tokenTable().codes, table.codes);
  EXPECT_EQ(decoder.tokenTable().lengths, table.lengths);
}

// A model of the decoding rules written plainly: a bit-by-bit reader, the sorted table
// and lookup cells built step by step, a full search for lengths.
class PlainDecoder {
 public:
  PlainDecoder(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {
    Consume(32);
    std::vector<std::uint32_t> tw(768), lw(128);
    for (auto& x : tw) { x = window_ >> 27; Consume(5); }
    for (auto& x : lw) { x = window_ >> 27; Consume(5); }
    tokens_.Build(tw.data());
    lengths_.Build(lw.data());
    for (int s = 0; s < 768; ++s) sorted_.push_back({tokens_.codes[s], tokens_.lengths[s], s});
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
      if (a.code != b.code) return a.code < b.code;
      return a.symbol * 65536u + a.length < b.symbol * 65536u + b.length;
    });
    cells_.assign(4096, 65535);
    for (int k = 767; k >= 1; --k) cells_[sorted_[k].code >> 20] = k;
    cells_[0] = 0;
    for (int p = 1; p < 4096; ++p)
      if (cells_[p] == 65535) cells_[p] = cells_[p - 1];
  }
  std::uint32_t Symbol() {
    int k = cells_[window_ >> 20];
    if (sorted_[k].length < 12) {
      Consume(sorted_[k].length);
      return sorted_[k].symbol;
    }
    for (; k < 768; ++k) {
      if (Top(window_, sorted_[k].length) == Top(sorted_[k].code, sorted_[k].length)) {
        Consume(sorted_[k].length);
        return sorted_[k].symbol;
      }
    }
    error = true;
    return 0;
  }
  std::uint32_t Length() {
    for (int k = 0; k < 128; ++k) {
      const unsigned l = lengths_.lengths[k];
      if (Top(window_, l) != Top(lengths_.codes[k], l)) continue;
      Consume(static_cast<int>(l));
      if (k < 127) return static_cast<std::uint32_t>(k);
      const int m = static_cast<int>(window_ >> 27) + 1;
      Consume(5);
      const std::uint32_t v = m == 32 ? window_ : window_ >> (32 - m);
      Consume(m);
      return v;
    }
    error = true;
    return 0;
  }
  bool error = false;

 private:
  struct Entry { std::uint32_t code; unsigned length; int symbol; };
  static std::uint32_t Top(std::uint32_t v, unsigned l) { return v >> ((32u - l) % 32u); }
  void Consume(int n) {
    for (int i = 0; i < n; ++i) {
      std::uint32_t bit = 0;
      if (bit_ / 8 < bytes_.size()) bit = (bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1u;
      ++bit_;
      window_ = (window_ << 1) | bit;
    }
  }
  std::vector<std::uint8_t> bytes_;
  std::size_t bit_ = 0;
  std::uint32_t window_ = 0;
  engine::CodeTable tokens_{768};
  engine::CodeTable lengths_{128};
  std::vector<Entry> sorted_;
  std::vector<int> cells_;
};

// Random length sets, mostly incomplete ones whose codes run past 32 bits, and random
// data: the fast decoder takes the same symbols, lengths and bits as the plain rules.
TEST(SymbolDecoder, AgreesWithThePlainRulesOnAnyTables) {
  std::mt19937 random(777);
  for (int round = 0; round < 60; ++round) {
    BitWriter w;
    const int style = round % 4;
    for (int s = 0; s < 896; ++s) {
      std::uint32_t l;
      if (style == 0) l = std::uniform_int_distribution<std::uint32_t>(0, 31)(random);
      else if (style == 1) l = std::uniform_int_distribution<std::uint32_t>(0, 3)(random);
      else if (style == 2) l = std::uniform_int_distribution<std::uint32_t>(8, 14)(random);
      else l = (s % 7 == 0) ? 0 : std::uniform_int_distribution<std::uint32_t>(9, 12)(random);
      w.Put(l, 5);
    }
    for (int i = 0; i < 4000; ++i) w.Put(random(), 32);
    ByteStream stream(w.bytes(), 1000);
    engine::SymbolDecoder fast(stream);
    PlainDecoder plain(w.bytes());
    for (int i = 0; i < 5000; ++i) {
      const std::uint32_t a = fast.DecodeSymbol();
      const std::uint32_t b = plain.Symbol();
      ASSERT_EQ(a, b) << "round " << round << " token " << i;
      if (a < 256) {
        ASSERT_EQ(fast.DecodeLength(), plain.Length()) << "round " << round << " token " << i;
      }
      ASSERT_EQ(fast.codeError(), plain.error);
    }
  }
}

}  // namespace
