// The engine's block decoder against the plain reference decoder on seeded pseudo-random
// streams: code tables of every shape, token streams that stay valid deep into large
// blocks, the same streams damaged, random streams, and blocks decoded in pieces. After
// every DecodeUpTo call both must agree on the result, produced() and the bytes
// produced so far; the engine must not write past the block. Each failure names the
// seed and the case, which rebuild the stream exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/block_decoder.h"
#include "differential_streams.h"
#include "reference_decoder.h"
#include "test_support.h"

namespace {

using enginetest::BitWriter;
using enginetest::ByteStream;
using enginetest::ReferenceBlockDecoder;
using enginetest::ReferenceBlockState;
using enginetest::ReferenceMatch;
using enginetest::ReferenceSymbolDecoder;

using namespace enginetest::differential;

// ---- running both decoders

// The ends of the DecodeUpTo calls for one block: one call, or pieces with growing ends
// (now and then one at or below what was decoded, or beyond the block), and last an end
// at or beyond the block size.
std::vector<std::int64_t> Ends(Rng& rng, std::int32_t size) {
  std::vector<std::int64_t> ends;
  if (rng.Chance(40)) {
    std::int64_t end = 0;
    for (int i = rng.Range(1, 8); i > 0; --i) {
      const int roll = rng.Range(0, 99);
      if (roll < 8) ends.push_back(rng.Range(-3, 0));
      else if (roll < 15) ends.push_back(end);  // the same end again
      else if (roll < 20) ends.push_back(static_cast<std::int64_t>(size) + rng.Range(0, 50));
      else ends.push_back(end += rng.Below(static_cast<std::uint32_t>(size) / 3 + 2));
    }
  }
  const int last = rng.Range(0, 9);
  ends.push_back(last < 6 ? size
                 : last < 8 ? static_cast<std::int64_t>(size) + rng.Range(1, 1000)
                 : last < 9 ? std::numeric_limits<std::int32_t>::max()
                            : std::numeric_limits<std::int64_t>::max());
  return ends;
}

constexpr std::size_t kGuard = 16;
constexpr std::uint8_t kGuardByte = 0xA5;

::testing::AssertionResult Agree(int engineResult, const engine::BlockDecoder& e, const std::vector<std::uint8_t>& eb,
                                 int referenceResult, const ReferenceBlockDecoder& r,
                                 const std::vector<std::uint8_t>& rb, std::int32_t size) {
  if (engineResult != referenceResult) {
    return ::testing::AssertionFailure() << "result " << engineResult << ", reference " << referenceResult
                                         << " (produced " << e.produced() << ", reference " << r.produced() << ")";
  }
  if (e.produced() != r.produced()) {
    return ::testing::AssertionFailure() << "produced " << e.produced() << ", reference " << r.produced();
  }
  for (std::int32_t i = 0; i < r.produced(); ++i) {
    if (eb[static_cast<std::size_t>(i)] != rb[static_cast<std::size_t>(i)]) {
      return ::testing::AssertionFailure() << "byte " << i << " of " << r.produced() << " is "
                                           << int{eb[static_cast<std::size_t>(i)]} << ", reference "
                                           << int{rb[static_cast<std::size_t>(i)]};
    }
  }
  for (std::size_t i = 0; i < kGuard; ++i) {
    if (eb[static_cast<std::size_t>(size) + i] != kGuardByte) {
      return ::testing::AssertionFailure() << "wrote byte " << i << " past the end of the block";
    }
  }
  return ::testing::AssertionSuccess();
}

// Decodes the blocks with both decoders, each call to the same end, and compares after
// every call. A block that fails at a token ends the run, as it ends the caller's; a
// code error or filler only turns into result 2 and decoding goes on. With `written`,
// the stream is known to hold exactly these blocks, and the reference must give them.
void RunBoth(const std::vector<std::uint8_t>& bytes, const std::vector<std::int32_t>& sizes, Rng& rng,
             const std::string& what, const Stream* written = nullptr) {
  const int steps[] = {1, 7, 512, 4093, 1 << 30};
  const int step = steps[rng.Below(5)];
  const int endValue = rng.Chance(50) ? 0 : -1;
  ByteStream engineInput(bytes, step, endValue);
  ByteStream referenceInput(bytes, 1 << 30, endValue);
  engine::BlockDecoder decoder(engineInput);
  ReferenceBlockDecoder reference(referenceInput);
  ASSERT_TRUE(decoder.ready());
  for (std::size_t b = 0; b < sizes.size(); ++b) {
    const std::int32_t size = sizes[b];
    // Stale bytes that differ between the two: no decoded byte may depend on them.
    std::vector<std::uint8_t> engineBuffer(static_cast<std::size_t>(size) + kGuard, kGuardByte);
    std::vector<std::uint8_t> referenceBuffer(static_cast<std::size_t>(size));
    for (std::int32_t i = 0; i < size; ++i) {
      engineBuffer[static_cast<std::size_t>(i)] = rng.Byte();
      referenceBuffer[static_cast<std::size_t>(i)] = rng.Byte();
    }
    decoder.SetOutput(engineBuffer.data(), size);
    reference.SetOutput(referenceBuffer.data(), size);
    ASSERT_EQ(decoder.blockSize(), size) << what;
    const std::vector<std::int64_t> ends = Ends(rng, size);
    int result = 0;
    for (std::size_t j = 0; j < ends.size(); ++j) {
      const int engineResult = decoder.DecodeUpTo(ends[j]);
      result = reference.DecodeUpTo(ends[j]);
      ASSERT_TRUE(Agree(engineResult, decoder, engineBuffer, result, reference, referenceBuffer, size))
          << what << "; block " << b << " of " << size << " bytes, call " << j << " to end " << ends[j];
      if (reference.stoppedOnToken()) break;
    }
    if (written != nullptr && written->fullyValid && written->shortCodes) {
      ASSERT_EQ(result, 0) << "a valid stream failed in the reference (test fault); " << what << "; block " << b;
      ASSERT_TRUE(referenceBuffer == written->blocks[b])
          << "the reference decoded other bytes than were written (test fault); " << what << "; block " << b;
    }
    if (reference.stoppedOnToken()) return;
  }
}

std::string CaseName(const char* kind, std::uint64_t seed, const StreamOptions& options) {
  std::ostringstream text;
  text << kind << " seed " << seed << ": " << Describe(options);
  return text.str();
}

StreamOptions RandomOptions(Rng& rng, Shape tokens, Shape lengths, int bigPercent) {
  StreamOptions options;
  options.tokenShape = tokens;
  options.lengthShape = lengths;
  options.blockSizes = BlockSizes(rng, bigPercent);
  if (rng.Chance(20)) {
    // Early in a block the filled slots border on empty ones most closely.
    options.invalidBlock = static_cast<int>(rng.Below(static_cast<std::uint32_t>(options.blockSizes.size())));
    options.invalidToken = rng.Chance(50) ? rng.Range(0, 4) : rng.Range(0, 3000);
  }
  return options;
}

// Every pair of length shapes, with valid token streams that reach deep into blocks of
// up to about 100 KB, some of them ending in one invalid token.
TEST(DecoderDifferential, ValidStreamsOverEveryShapeOfCodeTable) {
  std::uint64_t seed = 1000;
  for (Shape tokens : kShapes) {
    for (Shape lengths : kShapes) {
      for (int repeat = 0; repeat < 2; ++repeat, ++seed) {
        Rng rng(seed);
        const StreamOptions options = RandomOptions(rng, tokens, lengths, repeat == 0 ? 4 : 0);
        const Stream stream = WriteStream(rng, options);
        RunBoth(stream.bytes, options.blockSizes, rng, CaseName("valid", seed, options), &stream);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Long blocks on complete tables: rings fill and wrap, repeat matches move the oldest
// record, escaped lengths and codes of 12 to 31 bits are used throughout.
TEST(DecoderDifferential, LargeBlocksOnCompleteTables) {
  std::uint64_t seed = 2000;
  for (Shape tokens : kCompleteShapes) {
    for (Shape lengths : kCompleteShapes) {
      Rng rng(++seed);
      StreamOptions options;
      options.tokenShape = tokens;
      options.lengthShape = lengths;
      options.blockSizes = {rng.Range(90000, 110000), 0, rng.Range(1, 200), 1, rng.Range(90000, 110000)};
      const Stream stream = WriteStream(rng, options);
      ASSERT_TRUE(stream.fullyValid && stream.shortCodes) << CaseName("large", seed, options);
      RunBoth(stream.bytes, options.blockSizes, rng, CaseName("large", seed, options), &stream);
      if (HasFatalFailure()) return;
    }
  }
}

// Many short blocks whose matches tend to end exactly at the block end or one byte
// before it, where a copy that writes ahead has no room left; now and then a match one
// byte or more too long.
TEST(DecoderDifferential, MatchesEndingAtAndJustBeforeTheBlockEnd) {
  for (std::uint64_t seed = 3000; seed < 3060; ++seed) {
    Rng rng(seed);
    StreamOptions options;
    options.tokenShape = kCompleteShapes[seed % 3];
    options.lengthShape = kCompleteShapes[(seed / 3) % 3];
    options.endBias = true;
    for (int i = rng.Range(5, 40); i > 0; --i) options.blockSizes.push_back(rng.Range(1, 80));
    if (rng.Chance(30)) {
      options.invalidBlock = static_cast<int>(rng.Below(static_cast<std::uint32_t>(options.blockSizes.size())));
      options.invalidToken = rng.Range(0, 10);
    }
    const Stream stream = WriteStream(rng, options);
    RunBoth(stream.bytes, options.blockSizes, rng, CaseName("block end", seed, options), &stream);
    if (HasFatalFailure()) return;
  }
}

// Every distance from 1 to 40 with every length from 2 to 80 (and some long ones), each
// match set up by literals Y A1 ... A(d-1) Y, which leave the token after the first Y as
// the newest record of context Y, d bytes behind. Blocks end after a random tail of
// literals, so the room behind a match ranges from none to plenty: copies in pieces that
// run past the match end, or that read bytes their own pieces are still writing, differ.
TEST(DecoderDifferential, EveryShortDistanceWithEveryLength) {
  Rng rng(7000);
  const std::vector<std::uint8_t> header = Header(rng, Shape::kRandomTree, Shape::kRandomTree);
  ByteStream tableInput(header);
  ReferenceSymbolDecoder tables(tableInput);
  const auto put = [](BitWriter& w, const engine::CodeTable& table, int symbol) {
    const int length = table.lengths[static_cast<std::size_t>(symbol)];
    w.Put(table.codes[static_cast<std::size_t>(symbol)] >> (32 - length), length);
  };
  std::vector<std::pair<int, int>> matches;  // distance, length
  for (int distance = 1; distance <= 40; ++distance) {
    for (int length = 2; length <= 80; ++length) matches.emplace_back(distance, length);
    matches.emplace_back(distance, rng.Range(81, 127));
    matches.emplace_back(distance, rng.Range(128, 600));
  }
  rng.Shuffle(matches);

  BitWriter w;
  for (std::uint8_t byte : header) w.Put(byte, 8);
  Stream stream;
  std::vector<std::int32_t> sizes;
  std::vector<std::uint8_t> block;
  const auto literal = [&](std::uint8_t byte) {
    put(w, tables.tokenTable(), 512 + byte);
    block.push_back(byte);
  };
  for (std::size_t m = 0; m < matches.size(); ++m) {
    const int distance = matches[m].first;
    const int length = matches[m].second;
    const std::uint8_t y = static_cast<std::uint8_t>(rng.Range(0, 255));
    literal(y);
    for (int i = 1; i < distance; ++i) literal(static_cast<std::uint8_t>(y + i));  // none equals y
    literal(y);
    put(w, tables.tokenTable(), 255);  // new match on the newest record of context y
    const std::uint32_t value = static_cast<std::uint32_t>(length - 2);
    if (value < static_cast<std::uint32_t>(kEscape)) {
      put(w, tables.lengthTable(), static_cast<int>(value));
    } else {
      put(w, tables.lengthTable(), kEscape);
      w.Put(9, 5);  // 10 bits
      w.Put(value, 10);
    }
    for (int i = 0; i < length; ++i) block.push_back(block[block.size() - static_cast<std::size_t>(distance)]);
    if (rng.Chance(3) || m + 1 == matches.size()) {
      for (int i = rng.Chance(30) ? 0 : rng.Range(1, 24); i > 0; --i) literal(rng.Byte());
      sizes.push_back(static_cast<std::int32_t>(block.size()));
      stream.blocks.push_back(block);
      block.clear();
    }
  }
  stream.bytes = w.bytes();
  stream.fullyValid = true;
  stream.shortCodes = true;
  ASSERT_LE(*std::max_element(tables.tokenTable().lengths.begin(), tables.tokenTable().lengths.end()), 31);
  ASSERT_LE(*std::max_element(tables.lengthTable().lengths.begin(), tables.lengthTable().lengths.end()), 31);
  for (int run = 0; run < 3; ++run) {
    RunBoth(stream.bytes, sizes, rng, "every distance and length, run " + std::to_string(run), &stream);
    if (HasFatalFailure()) return;
  }
}

// Valid streams with a few bits flipped (now and then in the code lengths), cut short
// (also inside the code lengths), or both.
TEST(DecoderDifferential, DamagedStreams) {
  for (std::uint64_t seed = 4000; seed < 4240; ++seed) {
    Rng rng(seed);
    const Shape tokens = rng.Chance(60) ? kCompleteShapes[rng.Below(3)] : kShapes[rng.Below(9)];
    const Shape lengths = rng.Chance(60) ? kCompleteShapes[rng.Below(3)] : kShapes[rng.Below(9)];
    const StreamOptions options = RandomOptions(rng, tokens, lengths, 1);
    Stream stream = WriteStream(rng, options);
    std::vector<std::uint8_t>& bytes = stream.bytes;
    std::ostringstream damage;
    const int kind = rng.Range(0, 2);
    if (kind != 1) {
      for (int i = rng.Range(1, 4); i > 0; --i) {
        const std::size_t from = rng.Chance(10) ? 0 : std::min<std::size_t>(560, bytes.size() - 1);
        const std::size_t bit = from * 8 + rng.Below(static_cast<std::uint32_t>((bytes.size() - from) * 8));
        bytes[bit / 8] ^= static_cast<std::uint8_t>(0x80u >> (bit % 8));
        damage << " flip " << bit;
      }
    }
    if (kind != 0) {
      const std::size_t keep =
          rng.Chance(10) ? rng.Below(600) : rng.Below(static_cast<std::uint32_t>(bytes.size() + 1));
      bytes.resize(std::min(keep, bytes.size()));
      damage << " cut to " << keep;
    }
    RunBoth(bytes, options.blockSizes, rng, CaseName("damaged", seed, options) + "," + damage.str());
    if (HasFatalFailure()) return;
  }
}

// The leading bits of a code (all of it up to 32 bits, now and then fewer), and for a
// longer code some of its remaining bits.
void PutCodePrefix(Rng& rng, const engine::CodeTable& table, int symbol, BitWriter& w) {
  const int length = table.lengths[static_cast<std::size_t>(symbol)];
  int count = std::min(length, 32);
  if (rng.Chance(15)) count = rng.Range(1, count);
  w.Put(table.codes[static_cast<std::size_t>(symbol)] >> (32 - count), count);
  if (length > 32 && rng.Chance(50)) {
    for (int i = rng.Range(0, length - 32); i > 0; --i) w.PutBit(rng.Below(2));
  }
}

// Tokens made of random codes' leading bits, long codes included: unlike random bits,
// these windows reach deep into the code tree, where codes longer than 32 bits compare
// only some of their bits and can shadow shorter ones.
void PutCodePrefixes(Rng& rng, const std::vector<std::uint8_t>& header, int tokens, BitWriter& w) {
  ByteStream input(header);
  ReferenceSymbolDecoder tables(input);
  for (int i = 0; i < tokens; ++i) {
    const int symbol = static_cast<int>(rng.Below(kTokens));
    PutCodePrefix(rng, tables.tokenTable(), symbol, w);
    if (symbol >= 256) continue;
    const int length = static_cast<int>(rng.Below(kLengths));
    PutCodePrefix(rng, tables.lengthTable(), length, w);
    if (length == kEscape) {
      const int width = rng.Range(1, 32);
      w.Put(static_cast<std::uint32_t>(width - 1), 5);
      w.Put(static_cast<std::uint32_t>(rng.Next()), width);
    }
  }
}

// Random bytes or random codes after code lengths of every shape, and wholly random
// streams: mostly failures and filler early in a block.
TEST(DecoderDifferential, RandomStreams) {
  for (std::uint64_t seed = 5000; seed < 5300; ++seed) {
    Rng rng(seed);
    StreamOptions options;
    options.tokenShape = kShapes[seed % 9];
    options.lengthShape = kShapes[(seed / 9) % 9];
    options.blockSizes = BlockSizes(rng, 0);
    std::vector<std::uint8_t> bytes;
    std::string kind;
    if (rng.Chance(15)) {
      kind = "all random";
      bytes.resize(static_cast<std::size_t>(rng.Range(0, 3000)));
      for (auto& byte : bytes) byte = rng.Byte();
    } else {
      bytes = Header(rng, options.tokenShape, options.lengthShape);
      const int fill = rng.Range(0, 3);  // uniform, mostly zero bits, mostly one bits, codes
      const char* const kinds[] = {"random tokens", "mostly zero tokens", "mostly one tokens", "random codes"};
      kind = kinds[fill];
      if (fill == 3) {
        BitWriter w;
        for (std::uint8_t byte : bytes) w.Put(byte, 8);
        PutCodePrefixes(rng, bytes, rng.Range(0, 3000), w);
        bytes = w.bytes();
      }
      for (int i = fill == 3 ? 0 : rng.Range(0, 4000); i > 0; --i) {
        const std::uint8_t r = rng.Byte();
        bytes.push_back(fill == 0 ? r : fill == 1 ? (r & rng.Byte() & rng.Byte()) : (r | rng.Byte() | rng.Byte()));
      }
    }
    RunBoth(bytes, options.blockSizes, rng, CaseName(kind.c_str(), seed, options));
    if (HasFatalFailure()) return;
  }
}

// Token symbols and length values on their own, on streams of codes of both tables in a
// random order (their leading bits, long codes included): each call of the engine's
// symbol decoder against the reference's, and the same window after it. Windows land
// in every part of the code tree here, also where long codes shadow shorter ones, which
// block streams reach only now and then.
TEST(DecoderDifferential, SymbolsAndLengthsAllOverTheCodeTree) {
  std::uint64_t seed = 6000;
  for (Shape tokenShape : kShapes) {
    for (Shape lengthShape : kShapes) {
      Rng rng(++seed);
      const std::vector<std::uint8_t> header = Header(rng, tokenShape, lengthShape);
      ByteStream tableInput(header);
      ReferenceSymbolDecoder tables(tableInput);
      BitWriter w;
      for (std::uint8_t byte : header) w.Put(byte, 8);
      std::vector<bool> plan;  // true: a token symbol, false: a length
      for (int i = 0; i < 2000; ++i) {
        const bool token = rng.Chance(50);
        plan.push_back(token);
        const int symbol = static_cast<int>(rng.Below(token ? kTokens : kLengths));
        PutCodePrefix(rng, token ? tables.tokenTable() : tables.lengthTable(), symbol, w);
        if (!token && symbol == kEscape) {
          const int width = rng.Range(1, 32);
          w.Put(static_cast<std::uint32_t>(width - 1), 5);
          w.Put(static_cast<std::uint32_t>(rng.Next()), width);
        }
      }
      ByteStream engineInput(w.bytes(), rng.Chance(50) ? 1 << 30 : rng.Range(1, 600));
      ByteStream referenceInput(w.bytes());
      engine::SymbolDecoder engineSymbols(engineInput);
      ReferenceSymbolDecoder reference(referenceInput);
      ASSERT_EQ(engineSymbols.reader().Window(), reference.reader().window()) << "seed " << seed;
      for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::uint32_t before = reference.reader().window();
        const std::uint32_t e = plan[i] ? engineSymbols.DecodeSymbol() : engineSymbols.DecodeLength();
        const std::uint32_t r =
            plan[i] ? static_cast<std::uint32_t>(reference.DecodeSymbol()) : reference.DecodeLength();
        const std::uint32_t after = engineSymbols.reader().Window();
        ASSERT_TRUE(e == r && after == reference.reader().window() && engineSymbols.codeError() == reference.codeError())
            << "decoded " << e << ", reference " << r << "; window after it " << after << ", reference "
            << reference.reader().window() << "; code error " << engineSymbols.codeError() << ", reference "
            << reference.codeError() << "; seed " << seed << ": tokens " << ShapeName(tokenShape) << ", lengths "
            << ShapeName(lengthShape) << ", call " << i << (plan[i] ? " (symbol)" : " (length)") << " on window "
            << before;
      }
    }
  }
}

}  // namespace
