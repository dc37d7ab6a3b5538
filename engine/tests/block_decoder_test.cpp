// Blocks decoded from hand-written token streams (SimpleTables codes). Expected bytes
// and slot contents follow from the token rules by hand.
#include <gtest/gtest.h>

#include "engine/block_decoder.h"
#include "test_support.h"

namespace {

using enginetest::BitWriter;
using enginetest::ByteStream;
using T = enginetest::SimpleTables;

struct Decoded {
  int result;
  std::string bytes;
};

Decoded DecodeBlock(const BitWriter& w, std::int32_t size, std::int64_t end = -1) {
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  std::string buffer(static_cast<std::size_t>(size), '\xEE');
  decoder.SetOutput(reinterpret_cast<std::uint8_t*>(buffer.data()), size);
  const int result = decoder.DecodeUpTo(end < 0 ? size : end);
  buffer.resize(static_cast<std::size_t>(decoder.produced()));
  return {result, buffer};
}

TEST(BlockDecoder, TwoLiteralsAndAMatchOnTheNewestSlotGiveTwelveBytes) {
  BitWriter w;
  T::Header(w);
  T::Literal(w, 0x61);
  T::Literal(w, 0x61);
  T::NewMatch(w, 255, 10);  // slot 255 holds position 1, recorded under 0x61
  const Decoded d = DecodeBlock(w, 12);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.bytes, std::string(12, 'a'));
}

TEST(BlockDecoder, MatchesCopyFromTheRecordedPositions) {
  BitWriter w;
  T::Header(w);
  T::Literals(w, "abcab");
  // Context 'b' (position 4) has one record: position 2 ("c..."), length 1.
  T::NewMatch(w, 255, 3);  // "cab"
  // Context 'b' again: records 2 ("c", 1) and 5 (the match, 3); slot 254 is the older.
  T::NewMatch(w, 254, 4);  // "cabc"
  // Context 'c' (position 11): records at 3 ("a", 1), 6 ("a"... no: 6 is inside the match).
  const Decoded d = DecodeBlock(w, 12);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.bytes, "abcabcabcabc");
}

TEST(BlockDecoder, LongMatchesWithAndWithoutOverlap) {
  // 20 distinct bytes, then a match of 20 from position 1 (distance 20: no overlap), then
  // one of 50 at distance 9 (overlapping, copied in order).
  BitWriter w;
  T::Header(w);
  std::string head;
  for (int i = 0; i < 20; ++i) head += static_cast<char>('A' + i);
  T::Literals(w, head);  // context 'A' (position 0) records position 1 under 'A'
  T::Literal(w, 'A');    // position 20; context is 'T'
  // Context 'A' at position 20: records 1 ("B", 1).
  T::NewMatch(w, 255, 20);  // positions 21 ... 40 = "BCD...T" + "A"
  std::string expected = head + "A" + head.substr(1) + "A";
  // Context 'A' at position 40: records 1 and 21 (the 20-byte match); newest is 21.
  T::NewMatch(w, 255, 50);
  for (int i = 0; i < 50; ++i) expected += expected[21 + i];
  const Decoded d = DecodeBlock(w, static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.bytes, expected);
}

TEST(BlockDecoder, ChecksComeInTheirOrder) {
  struct Case {
    const char* name;
    void (*tokens)(BitWriter&);
    std::int32_t size;
    int result;
    std::int32_t produced;
  };
  const Case cases[] = {
      {"new match first, fits: empty slot", [](BitWriter& w) { T::NewMatch(w, 255, 2); }, 10, 2, 0},
      {"new match first, too long", [](BitWriter& w) { T::NewMatch(w, 255, 11); }, 10, 1, 0},
      {"repeat match on an empty slot has length 0",
       [](BitWriter& w) { T::Literals(w, "xy"); T::RepeatMatch(w, 255); }, 10, 2, 2},
      {"ends exactly at the block size",
       [](BitWriter& w) { T::Literals(w, "aa"); T::NewMatch(w, 255, 8); }, 10, 0, 10},
      {"one byte more is past the end",
       [](BitWriter& w) { T::Literals(w, "aa"); T::NewMatch(w, 255, 9); }, 10, 1, 2},
      {"too long and empty gives past the end",
       [](BitWriter& w) { T::Literals(w, "ab"); T::NewMatch(w, 10, 9); }, 10, 1, 2},
      {"length sum beyond 32 bits is too long",
       [](BitWriter& w) { T::Literals(w, "aa"); w.PutCode("0011111111"); T::Escape(w, 32, 0xFFFFFFFFu); }, 10, 1,
       2},
  };
  for (const Case& c : cases) {
    BitWriter w;
    T::Header(w);
    c.tokens(w);
    ByteStream stream(w.bytes());
    engine::BlockDecoder decoder(stream);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(c.size));
    decoder.SetOutput(buffer.data(), c.size);
    EXPECT_EQ(decoder.DecodeUpTo(c.size), c.result) << c.name;
    EXPECT_EQ(decoder.produced(), c.produced) << c.name;
  }
}

TEST(BlockDecoder, BlockOfSizeZeroDecodesNothing) {
  BitWriter w;
  T::Header(w);
  T::NewMatch(w, 0, 2);  // would fail if anything were decoded
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  decoder.SetOutput(nullptr, 0);
  EXPECT_EQ(decoder.DecodeUpTo(100), 0);
  EXPECT_EQ(decoder.produced(), 0);
}

// "xyzxyz"; a match of 30 on context 'z' (its one record: position 3) repeats "xyz";
// 'q', 'z'; then context 'z' holds records 3, 6 (the 30-byte match) and 36 ('q'), and
// relative slot 254 is the second newest: 20 bytes from position 6.
std::string PiecesStream(BitWriter& w) {
  T::Header(w);
  T::Literals(w, "xyzxyz");
  T::NewMatch(w, 255, 30);
  T::Literals(w, "qz");
  T::NewMatch(w, 254, 20);
  std::string text;
  for (int i = 0; i < 12; ++i) text += "xyz";
  text += "qz";
  for (int i = 0; i < 20; ++i) text += "xyz"[i % 3];
  return text;
}

TEST(BlockDecoder, DecodingInPiecesGivesTheSameBytesAsOneCall) {
  BitWriter w;
  const std::string expected = PiecesStream(w);
  const auto size = static_cast<std::int32_t>(expected.size());
  const Decoded whole = DecodeBlock(w, size);
  EXPECT_EQ(whole.result, 0);
  EXPECT_EQ(whole.bytes, expected);

  for (int step : {1, 3, 7, 29}) {
    ByteStream stream(w.bytes());
    engine::BlockDecoder decoder(stream);
    std::vector<std::uint8_t> buffer(expected.size());
    decoder.SetOutput(buffer.data(), size);
    for (std::int64_t end = step; decoder.produced() < size; end += step) {
      const std::int32_t before = decoder.produced();
      ASSERT_EQ(decoder.DecodeUpTo(end), 0) << step;
      // Stops at the first token that reaches end; never runs on past that token.
      if (before < end) ASSERT_GE(decoder.produced(), std::min<std::int64_t>(end, size));
      else ASSERT_EQ(decoder.produced(), before) << "an end already reached decodes nothing";
    }
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), expected) << step;
  }
}

TEST(BlockDecoder, EndBeyondTheBlockStopsAtItsSize) {
  BitWriter w;
  const std::string expected = PiecesStream(w);
  T::Literals(w, "next block");
  const Decoded d = DecodeBlock(w, static_cast<std::int32_t>(expected.size()), 1 << 20);
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.bytes, expected);
}

TEST(BlockDecoder, EachBlockStartsWithAnEmptyHistoryAndTheStreamRunsOn) {
  BitWriter w;
  T::Header(w);
  T::Literals(w, "aa");
  T::NewMatch(w, 255, 3);  // block 1: "aaaaa"
  T::Literals(w, "ab");
  T::RepeatMatch(w, 255);  // block 2: context 'a' had records in block 1, none now
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  std::vector<std::uint8_t> buffer(5);
  decoder.SetOutput(buffer.data(), 5);
  ASSERT_EQ(decoder.DecodeUpTo(5), 0);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "aaaaa");
  decoder.SetOutput(buffer.data(), 5);
  EXPECT_EQ(decoder.DecodeUpTo(5), 2);  // context 'b' has no record in this block
  EXPECT_EQ(decoder.produced(), 2);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "ab");
}

// Every block starts from an empty history, however many blocks came before.
TEST(BlockDecoder, ManySmallBlocksEachDecodeFromAFreshHistory) {
  BitWriter w;
  T::Header(w);
  for (int i = 0; i < 3000; ++i) {
    T::Literals(w, "aba");
    T::NewMatch(w, 255, 3);  // context 'a' (position 2): record 1 -> "bab"
  }
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  std::vector<std::uint8_t> buffer(6);
  for (int i = 0; i < 3000; ++i) {
    decoder.SetOutput(buffer.data(), 6);
    ASSERT_EQ(decoder.DecodeUpTo(6), 0) << i;
    ASSERT_EQ(std::string(buffer.begin(), buffer.end()), "ababab") << i;
    // Context 'b' (position 5) has this block's one record only: position 2.
    ASSERT_EQ(decoder.SlotSource(255), 2) << i;
    ASSERT_EQ(decoder.SlotSource(254), -1) << i;
  }
}

TEST(BlockDecoder, RepeatMatchKeepsBothEntriesUntilTheRingIsFull) {
  BitWriter w;
  T::Header(w);
  T::Literals(w, "aba");   // under 'a': position 1 ("b", 1)
  T::RepeatMatch(w, 255);  // context 'a' (position 2): copies "b" from 1
  T::Literal(w, 'a');      // position 4, context 'b'
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  std::vector<std::uint8_t> buffer(5);
  decoder.SetOutput(buffer.data(), 5);
  ASSERT_EQ(decoder.DecodeUpTo(5), 0);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "abab" "a");
  // Context is now 'a' (position 4): records 1 (the old entry, kept) and 3 (the repeat,
  // newest, with the same length 1).
  EXPECT_EQ(decoder.SlotSource(255), 3);
  EXPECT_EQ(decoder.SlotLength(255), 1);
  EXPECT_EQ(decoder.SlotSource(254), 1);
  EXPECT_EQ(decoder.SlotLength(254), 1);
  EXPECT_EQ(decoder.SlotSource(253), -1);
  EXPECT_EQ(decoder.SlotLength(253), 0);
}

TEST(BlockDecoder, RingWrapsAfter256RecordsAndARepeatKeepsTheOldest) {
  // 258 literals 'a': 257 records under 'a' (sources 1 ... 257); the ring has wrapped
  // once, its position is 1, and the oldest entry held (source 2) sits there.
  BitWriter w;
  T::Header(w);
  for (int i = 0; i < 258; ++i) T::Literal(w, 'a');
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  std::vector<std::uint8_t> buffer(300);
  decoder.SetOutput(buffer.data(), 300);
  ASSERT_EQ(decoder.DecodeUpTo(258), 0);
  EXPECT_EQ(decoder.SlotSource(255), 257);
  EXPECT_EQ(decoder.SlotSource(0), 2);
  EXPECT_EQ(decoder.SlotSource(1), 3);
  EXPECT_EQ(decoder.SlotSource(254), 256);
}

TEST(BlockDecoder, RepeatOnAFullRingMovesTheOldestIntoTheUsedSlot) {
  BitWriter w;
  T::Header(w);
  for (int i = 0; i < 258; ++i) T::Literal(w, 'a');
  T::RepeatMatch(w, 255);  // the newest (257, length 1); the oldest (2) takes its place
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  std::vector<std::uint8_t> buffer(300);
  decoder.SetOutput(buffer.data(), 300);
  ASSERT_EQ(decoder.DecodeUpTo(259), 0);
  EXPECT_EQ(decoder.produced(), 259);
  EXPECT_EQ(decoder.SlotSource(255), 258);  // the repeat, recorded newest
  EXPECT_EQ(decoder.SlotSource(254), 2);    // the oldest, in the used slot's place
  EXPECT_EQ(decoder.SlotSource(253), 256);
  EXPECT_EQ(decoder.SlotSource(0), 3);      // the record went where source 2 was
}

}  // namespace

namespace {

// Decodes a block of `size` bytes into a buffer that starts with `capacity` bytes and
// grows by `growth` bytes at every kNeedRoom, moving to new memory each time.
Decoded DecodeGrowing(const BitWriter& w, std::int32_t size, std::int32_t capacity, std::int32_t growth) {
  ByteStream stream(w.bytes());
  engine::BlockDecoder decoder(stream);
  std::string buffer(static_cast<std::size_t>(capacity), '\xEE');
  decoder.SetOutput(reinterpret_cast<std::uint8_t*>(buffer.data()), size, capacity);
  int result = engine::BlockDecoder::kNeedRoom;
  while (result == engine::BlockDecoder::kNeedRoom) {
    result = decoder.DecodeUpTo(size);
    if (result != engine::BlockDecoder::kNeedRoom) break;
    EXPECT_LT(decoder.produced(), size);
    capacity = std::min(capacity + growth, size);
    std::string moved(static_cast<std::size_t>(capacity), '\xEE');
    std::copy(buffer.begin(), buffer.begin() + decoder.produced(), moved.begin());
    buffer.swap(moved);
    decoder.GrowOutput(reinterpret_cast<std::uint8_t*>(buffer.data()), capacity);
  }
  buffer.resize(static_cast<std::size_t>(decoder.produced()));
  return {result, buffer};
}

// A buffer that grows while decoding gives the bytes and results a whole one gives: a
// match that does not fit waits for the room and then finishes, also a repeat match
// that moved its slot; damage is still damage.
TEST(BlockDecoder, AGrowingBufferDecodesAsAWholeOne) {
  struct Case {
    const char* name;
    void (*tokens)(BitWriter&);
    std::int32_t size;
    int expected;
  };
  const Case cases[] = {
      {"runs, copies and repeats",
       [](BitWriter& w) {
         T::Literals(w, "aa");
         T::NewMatch(w, 255, 40);  // context 'a': position 1
         T::RepeatMatch(w, 255);   // the match just made: 40 more
         T::Literals(w, "ba");
         T::NewMatch(w, 254, 300);  // context 'a', second newest: the repeat at 42
       },
       2 + 40 + 40 + 2 + 300, 0},
      {"a full ring, then repeats that move slots",
       [](BitWriter& w) {
         for (int i = 0; i < 300; ++i) T::Literal(w, 0);  // 299 records in context 0
         for (int i = 0; i < 20; ++i) T::NewMatch(w, i, 2 + i);
         // The newest is each time the record just made (21 bytes); the oldest, a
         // literal, moves into the used slot, which the last repeat takes (1 byte).
         for (int i = 0; i < 20; ++i) T::RepeatMatch(w, 255);
         T::RepeatMatch(w, 254);
       },
       300 + 230 + 20 * 21 + 1, 0},
      {"past the end", [](BitWriter& w) { T::Literals(w, "aa"); T::NewMatch(w, 255, 60); }, 50, 1},
      {"empty slot behind the room", [](BitWriter& w) { T::Literals(w, "ab"); T::NewMatch(w, 7, 40); }, 50, 2},
      {"the stream ends: filler", [](BitWriter& w) { T::Literals(w, "ab"); }, 50, 2},
  };
  for (const Case& c : cases) {
    BitWriter w;
    T::Header(w);
    c.tokens(w);
    const Decoded whole = DecodeBlock(w, c.size);
    EXPECT_EQ(whole.result, c.expected) << c.name;
    for (const auto& [capacity, growth] : {std::pair{0, 1}, {1, 1}, {1, 7}, {3, 64}, {c.size, 1}}) {
      const Decoded grown = DecodeGrowing(w, c.size, capacity, growth);
      EXPECT_EQ(grown.result, whole.result) << c.name << " " << capacity << "+" << growth;
      if (whole.result == engine::BlockDecoder::kOk) {
        EXPECT_EQ(grown.bytes, whole.bytes) << c.name << " " << capacity << "+" << growth;
      }
    }
  }
}

}  // namespace
