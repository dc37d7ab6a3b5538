// The format module as a writer uses it: header bytes, scrambling in pieces, and the
// block-cutting rule over a writer's own entry list.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "archive_builder.h"
#include "engine/archive.h"
#include "engine/format.h"

namespace {

namespace format = engine::format;

TEST(Format, HeaderBytesAreWhatTheReaderExpects) {
  format::Header h;
  h.flags = format::kPasswordFlag;
  h.checkByte = 0xA5;
  h.totalSize = 0x01020304;
  h.directorySize = 0x00000105;
  h.entryCount = 0xFFFFFFFF;
  std::vector<std::uint8_t> bytes;
  format::PutHeader(bytes, h);
  const std::vector<std::uint8_t> expected = {'q', 'h', '0', '1', '0', '6', 4, 0xA5, 1, 2, 3, 4,
                                              0, 0, 1, 5, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(bytes, expected);
  ASSERT_EQ(bytes.size(), format::kHeaderSize);
  EXPECT_TRUE(format::HasMagic(bytes.data()));
  const format::Header back = format::ParseHeader(bytes.data());
  EXPECT_TRUE(back.scrambled());
  EXPECT_EQ(back.checkByte, 0xA5);
  EXPECT_EQ(back.totalSize, 0x01020304u);
  EXPECT_EQ(back.directorySize, 0x105u);
  EXPECT_EQ(static_cast<std::int32_t>(back.entryCount), -1);

  std::vector<std::uint8_t> number;
  format::PutBigEndian32(number, 0x80FF0001u);
  EXPECT_EQ(number, (std::vector<std::uint8_t>{0x80, 0xFF, 0x00, 0x01}));
  EXPECT_EQ(format::BigEndian32(number.data()), 0x80FF0001u);
}

// The reader unscrambles in reads of whatever length; the key byte follows the stream
// position, so pieces at any split give the bytes that one pass gives.
TEST(Format, ScramblingInPiecesEqualsOnePassAndUndoesItself) {
  std::vector<std::uint8_t> plain(23);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 37);
  const std::uint32_t key = format::DerivePasswordKey("secret").key;
  std::vector<std::uint8_t> whole = plain;
  format::Scramble(key, whole.data(), whole.size());
  EXPECT_EQ(whole[0], plain[0] ^ (key >> 24));
  EXPECT_EQ(whole[7], plain[7] ^ (key & 0xFF));
  for (std::size_t split = 0; split <= plain.size(); ++split) {
    std::vector<std::uint8_t> pieces = plain;
    format::Scramble(key, pieces.data(), split);
    format::Scramble(key, pieces.data() + split, pieces.size() - split, split);
    EXPECT_EQ(pieces, whole) << split;
  }
  format::Scramble(key, whole.data(), whole.size());
  EXPECT_EQ(whole, plain);
}

// A writer cuts its entries with the same rule the reader's directory uses.
TEST(Format, WriterAndReaderCutTheSameBlocks) {
  const std::vector<std::size_t> sizes = {10, 20, 30, 0, 25, 5, 0, 30, 1};
  engine::Directory d;
  d.count = static_cast<std::int32_t>(sizes.size());
  std::vector<std::int32_t> readerSizes(sizes.begin(), sizes.end());
  d.sizes = readerSizes;
  d.maxSize = 30;
  // Zero-size entries join the block at hand, also at its end; a block that is full
  // takes nothing more, not even one byte.
  const std::vector<std::pair<std::size_t, std::uint64_t>> expected = {{2, 30}, {4, 30}, {7, 30}, {8, 30}, {9, 1}};
  std::size_t writerNext = 0;
  std::int32_t readerNext = 0;
  for (const auto& [next, bytes] : expected) {
    std::uint64_t writerBytes = 0;
    std::int32_t readerBytes = 0;
    writerNext = format::NextBatch([&sizes](std::size_t i) { return sizes[i]; }, sizes.size(), writerNext, 30,
                                   &writerBytes);
    readerNext = engine::NextBatch(d, readerNext, d.maxSize, &readerBytes);
    EXPECT_EQ(writerNext, next);
    EXPECT_EQ(writerBytes, bytes);
    EXPECT_EQ(static_cast<std::size_t>(readerNext), writerNext);
    EXPECT_EQ(static_cast<std::uint64_t>(readerBytes), writerBytes);
  }
}

}  // namespace
