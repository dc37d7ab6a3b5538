#include <gtest/gtest.h>

#include "engine/bit_reader.h"
#include "test_support.h"

namespace {

using enginetest::ByteStream;

std::vector<std::uint8_t> Counting(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}

// The bit at position `bit` of the byte sequence, most significant bit first; zero past the end.
std::uint32_t BitAt(const std::vector<std::uint8_t>& bytes, std::size_t bit) {
  if (bit / 8 >= bytes.size()) return 0;
  return (bytes[bit / 8] >> (7 - bit % 8)) & 1u;
}

std::uint32_t Expected32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 32; ++i) v = (v << 1) | BitAt(bytes, from + i);
  return v;
}

TEST(BitReader, WindowStartsClearedAndTakesTheFirstByteWholeIntoItsTop) {
  ByteStream stream({0xA5, 0x0F, 0x33, 0xC1, 0x7E});
  engine::BitReader reader(stream);
  EXPECT_EQ(reader.Window(), 0u);
  EXPECT_EQ(reader.Consume(8), 0x000000A5u);
  EXPECT_EQ(reader.Consume(24), 0xA50F33C1u);
  EXPECT_EQ(reader.Consume(5), 0xA1E6782Fu);  // 0x7E's top five bits 01111 shifted in
}

TEST(BitReader, ConsumeOfNothingOrLessChangesNothing) {
  ByteStream stream({0x12, 0x34, 0x56, 0x78, 0x9A});
  engine::BitReader reader(stream);
  reader.Consume(32);
  EXPECT_EQ(reader.Consume(0), 0x12345678u);
  EXPECT_EQ(reader.Consume(-3), 0x12345678u);
  EXPECT_EQ(reader.Consume(4), 0x23456789u);
}

// Any mix of step sizes and any read size of the source gives the stream's bits in
// order, then zero filler; steps above 32 consume all their bits.
TEST(BitReader, StepsAndReadSizesNeverChangeTheBits) {
  const std::vector<std::uint8_t> bytes = Counting(200000);
  const int readSizes[] = {1, 3, 7, 512, 1 << 30};
  const int steps[] = {1, 5, 7, 12, 31, 32, 33, 100, 767};
  for (int readSize : readSizes) {
    for (int negativeEnd : {0, -1}) {
      ByteStream stream(bytes, readSize, negativeEnd);
      engine::BitReader reader(stream);
      std::size_t position = 0;  // bits of the stream the window has moved past
      reader.Consume(32);
      std::size_t i = 0;
      while (position < bytes.size() * 8 + 200) {
        const int n = steps[i++ % (sizeof steps / sizeof steps[0])];
        const std::uint32_t window = reader.Consume(n);
        position += static_cast<std::size_t>(n);
        ASSERT_EQ(window, Expected32(bytes, position)) << "read size " << readSize << " at bit " << position;
      }
      EXPECT_EQ(reader.bytesRead(), bytes.size());
    }
  }
}

TEST(BitReader, EmptySourceGivesZeroFiller) {
  ByteStream stream({});
  engine::BitReader reader(stream);
  EXPECT_EQ(reader.Consume(32), 0u);
  EXPECT_EQ(reader.Consume(700), 0u);
  EXPECT_EQ(reader.bytesRead(), 0u);
}

TEST(BitReader, StopsAskingTheSourceAfterItsEnd) {
  ByteStream stream({1, 2, 3});
  engine::BitReader reader(stream);
  for (int i = 0; i < 100; ++i) reader.Consume(32);
  EXPECT_LE(stream.reads, 3);
}

}  // namespace

namespace {

// Using the stream's own bits, even the very last one, is fine; using one bit of the
// filler behind them means the stream was cut short.
TEST(BitReader, OverranOnlyOnceAFillerBitIsUsed) {
  struct Case { std::size_t streamBytes; int consumed; bool overran; };
  const Case cases[] = {
      {2, 32 + 16, false}, {2, 32 + 17, true}, {0, 32, false}, {0, 33, true},
      {100, 32 + 800, false}, {100, 32 + 801, true}, {100, 32 + 800 + 700, true},
  };
  for (const Case& c : cases) {
    ByteStream stream(Counting(c.streamBytes), 3);  // short reads as well
    engine::BitReader reader(stream);
    for (int left = c.consumed; left > 0; left -= 7) reader.Consume(left < 7 ? left : 7);
    EXPECT_EQ(reader.overran(), c.overran) << c.streamBytes << " bytes, " << c.consumed << " bits";
  }
}

}  // namespace
