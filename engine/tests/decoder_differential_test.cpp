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
#include "reference_decoder.h"
#include "test_support.h"

namespace {

using enginetest::BitWriter;
using enginetest::ByteStream;
using enginetest::ReferenceBlockDecoder;
using enginetest::ReferenceBlockState;
using enginetest::ReferenceMatch;
using enginetest::ReferenceSymbolDecoder;

constexpr int kTokens = ReferenceSymbolDecoder::kTokens;
constexpr int kLengths = ReferenceSymbolDecoder::kLengths;
constexpr int kEscape = ReferenceSymbolDecoder::kEscape;

// Portable pseudo-random numbers (splitmix64): the library distributions differ between
// standard libraries, and a seed must give the same case everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(Next() % n); }
  int Range(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<std::uint32_t>(hi - lo + 1))); }
  bool Chance(int percent) { return Below(100) < static_cast<std::uint32_t>(percent); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Next()); }
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(static_cast<std::uint32_t>(i))]);
  }

 private:
  std::uint64_t state_;
};

// ---- transmitted code lengths

enum class Shape {
  kBalanced,      // complete, as short as possible (9/10 bits for tokens, 7 for lengths)
  kRandomTree,    // complete, random leaf splits: lengths spread around 12 bits
  kDeepTree,      // complete, chains down to 31 bits
  kPerturbed,     // a complete set with a few lengths moved by one or set to 0
  kUniform,       // random 1 ... 31
  kUniformZeros,  // random 0 ... 31
  kNarrow,        // random within a few bits of the balanced length
  kAllSame,       // one random value for every symbol
  kAllZero,       // a chain: most codes far longer than 32 bits
};
constexpr Shape kShapes[] = {Shape::kBalanced,  Shape::kRandomTree, Shape::kDeepTree,
                             Shape::kPerturbed, Shape::kUniform,    Shape::kUniformZeros,
                             Shape::kNarrow,    Shape::kAllSame,    Shape::kAllZero};
constexpr Shape kCompleteShapes[] = {Shape::kBalanced, Shape::kRandomTree, Shape::kDeepTree};

const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::kBalanced: return "balanced";
    case Shape::kRandomTree: return "random tree";
    case Shape::kDeepTree: return "deep tree";
    case Shape::kPerturbed: return "perturbed tree";
    case Shape::kUniform: return "uniform 1-31";
    case Shape::kUniformZeros: return "uniform 0-31";
    case Shape::kNarrow: return "narrow";
    case Shape::kAllSame: return "all same";
    case Shape::kAllZero: return "all zero";
  }
  return "?";
}

// Depths of the leaves of a random full binary tree with `count` leaves, none deeper
// than 31, in random symbol order: a complete set of lengths.
std::vector<std::uint32_t> TreeLengths(Rng& rng, int count, Shape shape) {
  std::vector<std::uint32_t> depths{0};
  while (static_cast<int>(depths.size()) < count) {
    std::size_t pick = 0;
    if (shape == Shape::kBalanced) {
      pick = static_cast<std::size_t>(std::min_element(depths.begin(), depths.end()) - depths.begin());
    } else if (shape == Shape::kDeepTree && rng.Chance(50)) {
      for (std::size_t i = 0; i < depths.size(); ++i) {
        if (depths[i] < 31 && (depths[pick] >= 31 || depths[i] > depths[pick])) pick = i;
      }
    } else {
      do pick = rng.Below(static_cast<std::uint32_t>(depths.size()));
      while (depths[pick] >= 31);
    }
    depths[pick] += 1;
    depths.push_back(depths[pick]);
  }
  rng.Shuffle(depths);
  return depths;
}

std::vector<std::uint32_t> MakeLengths(Rng& rng, int count, Shape shape) {
  const int balanced = count == kTokens ? 10 : 7;
  std::vector<std::uint32_t> lengths(static_cast<std::size_t>(count), 0);
  switch (shape) {
    case Shape::kBalanced:
    case Shape::kRandomTree:
    case Shape::kDeepTree:
      return TreeLengths(rng, count, shape);
    case Shape::kPerturbed: {
      lengths = TreeLengths(rng, count, rng.Chance(50) ? Shape::kRandomTree : Shape::kDeepTree);
      for (int i = rng.Range(1, 4); i > 0; --i) {
        std::uint32_t& l = lengths[rng.Below(static_cast<std::uint32_t>(count))];
        const int change = rng.Range(0, 2);
        l = change == 0 ? 0 : change == 1 ? std::min(l + 1, 31u) : std::max(l, 2u) - 1;
      }
      return lengths;
    }
    case Shape::kUniform:
      for (auto& l : lengths) l = static_cast<std::uint32_t>(rng.Range(1, 31));
      return lengths;
    case Shape::kUniformZeros:
      for (auto& l : lengths) l = static_cast<std::uint32_t>(rng.Range(0, 31));
      return lengths;
    case Shape::kNarrow:
      for (auto& l : lengths) l = static_cast<std::uint32_t>(rng.Range(balanced - 2, balanced + 2));
      return lengths;
    case Shape::kAllSame: {
      const auto value = static_cast<std::uint32_t>(rng.Range(1, 31));
      std::fill(lengths.begin(), lengths.end(), value);
      return lengths;
    }
    case Shape::kAllZero:
      return lengths;
  }
  return lengths;
}

// ---- valid token streams

void Append(BitWriter& to, const BitWriter& from) {
  for (std::size_t i = 0; i < from.bitCount(); ++i) to.PutBit((from.bytes()[i / 8] >> (7 - i % 8)) & 1u);
}

struct StreamOptions {
  Shape tokenShape = Shape::kBalanced;
  Shape lengthShape = Shape::kBalanced;
  std::vector<std::int32_t> blockSizes;
  // One deliberately invalid token as token number invalidToken of block invalidBlock
  // (-1: none); the stream ends after it.
  int invalidBlock = -1;
  int invalidToken = 0;
  bool endBias = false;  // finish blocks with matches that end at or one byte before the end
};

struct Stream {
  std::vector<std::uint8_t> bytes;
  std::vector<std::vector<std::uint8_t>> blocks;  // every block as written
  bool fullyValid = false;  // every block written in full with valid tokens
  bool shortCodes = false;  // no code exceeds 32 bits: the bits decode to exactly these tokens
};

std::string Describe(const StreamOptions& o) {
  std::ostringstream text;
  text << "tokens " << ShapeName(o.tokenShape) << ", lengths " << ShapeName(o.lengthShape) << ", blocks [";
  for (std::size_t i = 0; i < o.blockSizes.size(); ++i) text << (i ? " " : "") << o.blockSizes[i];
  text << "]";
  if (o.invalidBlock >= 0) text << ", invalid token " << o.invalidToken << " of block " << o.invalidBlock;
  if (o.endBias) text << ", matches to the block end";
  return text.str();
}

// Writes tokens that are valid for the block as the reference decoder's own block state
// sees it: literals from a small palette, runs of zeros, new matches on filled slots
// (near ones for overlapping copies, direct and escaped lengths, long ones) and repeat
// matches that fit.
//
// A symbol is sent by its own code when that code is at most 32 bits and no other code
// shadows it. Codes longer than 32 bits cannot be written bit for bit; instead the writer
// sends a whole 32-bit window that starts a long code, whatever symbol the window
// decodes to, followed by the rest of the bits that this symbol's length consumes.
class TokenWriter {
 public:
  TokenWriter(const std::vector<std::uint8_t>& header, Rng& rng) : rng_(rng), input_(header), tables_(input_) {
    FindWays(tables_.tokenTable(), true, tokenWays_);
    FindWays(tables_.lengthTable(), false, lengthWays_);
    for (int b = 0; b < 256; ++b) {
      if (TokenUsable(512 + b)) literals_.push_back(static_cast<std::uint8_t>(b));
    }
    if (!literals_.empty()) {
      if (TokenUsable(512) && rng_.Chance(50)) palette_.push_back(0);
      for (int i = rng_.Range(1, 10); i > 0; --i) {
        palette_.push_back(literals_[rng_.Below(static_cast<std::uint32_t>(literals_.size()))]);
      }
      // Literals sent through long codes are rare among all of them; give them a place.
      for (std::uint8_t b : literals_) {
        if (LongWay(512 + b) && palette_.size() < 14) palette_.push_back(b);
      }
    }
    const engine::CodeTable& tokens = tables_.tokenTable();
    const engine::CodeTable& lengths = tables_.lengthTable();
    shortCodes_ = *std::max_element(tokens.lengths.begin(), tokens.lengths.end()) <= 32 &&
                  *std::max_element(lengths.lengths.begin(), lengths.lengths.end()) <= 32;
  }

  bool shortCodes() const { return shortCodes_; }

  // Writes one block of `size` bytes into `out`. False when the block could not be
  // written in full with valid tokens (an invalid token was written, or no symbol fits).
  // `invalidToken` is the number of the token to write invalid, or -1.
  bool WriteBlock(BitWriter& w, std::int32_t size, int invalidToken, bool endBias, std::vector<std::uint8_t>& out) {
    out.assign(static_cast<std::size_t>(size) + 1, 0);
    block_.Start(out.data(), size);
    for (int token = 0; block_.produced() < size; ++token) {
      if (token == invalidToken) {
        WriteInvalid(w);
        return false;
      }
      if (!WriteValid(w, endBias)) return false;
    }
    out.resize(static_cast<std::size_t>(size));
    return true;
  }

 private:
  // The first `count` bits of `bits` (left-aligned), then `extra` bits of any value.
  struct Way {
    std::uint32_t bits;
    int count;
    int extra;
  };

  ReferenceMatch Match(bool token, std::uint32_t window) const {
    return token ? tables_.MatchToken(window) : tables_.MatchLength(window);
  }

  void FindWays(const engine::CodeTable& table, bool token, std::vector<std::vector<Way>>& ways) {
    ways.assign(table.codes.size(), {});
    for (std::size_t s = 0; s < table.codes.size(); ++s) {
      const std::uint32_t code = table.codes[s];
      const unsigned length = table.lengths[s];
      if (length == 0) continue;
      if (length > 32) {
        // The whole window is given: its match does not depend on what follows.
        for (std::uint32_t window : {code, code ^ 1u, code ^ 0x100u}) {
          const ReferenceMatch m = Match(token, window);
          if (m.symbol >= 0 && m.length >= 32) ways[m.symbol].push_back(Way{window, 32, m.length - 32});
        }
        continue;
      }
      // The code itself, when the window decodes to it whatever bits follow (tried with a
      // few continuations: longer codes compare fewer bits and can shadow it).
      const std::uint32_t continuations[] = {0u, ~0u, static_cast<std::uint32_t>(rng_.Next()),
                                             static_cast<std::uint32_t>(rng_.Next())};
      bool alone = true;
      for (std::uint32_t more : continuations) {
        const std::uint32_t window = length == 32 ? code : code | (more >> length);
        const ReferenceMatch m = Match(token, window);
        alone = alone && m.symbol == static_cast<int>(s) && m.length == static_cast<int>(length);
      }
      if (alone) ways[s].push_back(Way{code, static_cast<int>(length), 0});
    }
  }

  bool TokenUsable(int symbol) const { return !tokenWays_[symbol].empty(); }
  bool LengthUsable(int symbol) const { return !lengthWays_[symbol].empty(); }
  static bool HasLongWay(const std::vector<Way>& ways) {
    return std::any_of(ways.begin(), ways.end(), [](const Way& w) { return w.extra > 0; });
  }
  bool LongWay(int symbol) const { return HasLongWay(tokenWays_[symbol]); }

  // One of the slots (relative, for symbols offset + slot), now and then preferring one
  // that a long code sends.
  int PickSlot(const std::vector<int>& slots, int offset) {
    if (rng_.Chance(30)) {
      std::vector<int> viaLong;
      for (int s : slots) {
        if (LongWay(offset + s)) viaLong.push_back(s);
      }
      if (!viaLong.empty()) return viaLong[rng_.Below(static_cast<std::uint32_t>(viaLong.size()))];
    }
    return slots[rng_.Below(static_cast<std::uint32_t>(slots.size()))];
  }

  void PutWay(BitWriter& w, const std::vector<Way>& ways) {
    const Way& way = ways[rng_.Below(static_cast<std::uint32_t>(ways.size()))];
    w.Put(way.bits >> (32 - way.count), way.count);
    for (int i = 0; i < way.extra; ++i) w.PutBit(rng_.Below(2));
  }

  void PutToken(BitWriter& w, int symbol) { PutWay(w, tokenWays_[symbol]); }

  // Writes a length value directly or through the escape (with any width that holds it).
  // False when neither way is open for this value.
  bool PutLength(BitWriter& w, std::uint32_t value, bool preferEscape) {
    const bool direct = value < static_cast<std::uint32_t>(kEscape) && LengthUsable(static_cast<int>(value));
    const bool escape = LengthUsable(kEscape);
    if (direct && !(escape && preferEscape)) {
      PutWay(w, lengthWays_[value]);
      return true;
    }
    if (!escape) return false;
    int needed = 1;
    while (needed < 32 && (value >> needed) != 0) ++needed;
    const int width = rng_.Chance(70) ? needed : rng_.Range(needed, 32);
    PutWay(w, lengthWays_[kEscape]);
    w.Put(static_cast<std::uint32_t>(width - 1), 5);
    w.Put(value, width);
    return true;
  }

  std::int32_t PickMatchLength(std::int32_t remaining, bool endBias) {
    if ((endBias || remaining <= 300) && rng_.Chance(endBias ? 60 : 20)) {
      return rng_.Chance(50) ? remaining : remaining - 1;
    }
    const int roll = rng_.Range(0, 999);
    std::int32_t length;
    if (roll < 500) length = rng_.Range(2, 8);
    else if (roll < 750) length = rng_.Range(9, 40);
    else if (roll < 900) length = rng_.Range(41, 128);
    else if (roll < 990) length = rng_.Range(129, 300);
    else length = rng_.Range(300, 5000);
    return std::min(length, remaining);
  }

  bool WriteLiteral(BitWriter& w, std::uint8_t byte) {
    PutToken(w, 512 + byte);
    return Apply(512 + byte, 0);
  }

  bool Apply(int symbol, std::uint32_t value) {
    const int result = block_.Apply(symbol, value);
    EXPECT_EQ(result, 0) << "the writer's own token failed (test fault), symbol " << symbol;
    return result == 0;
  }

  bool WriteNewMatch(BitWriter& w, bool nearOnly, bool endBias) {
    const std::int32_t remaining = block_.blockSize() - block_.produced();
    if (remaining < 2) return false;
    std::vector<int> slots;
    for (int s = 0; s < 256; ++s) {
      const std::int64_t source = block_.SlotSource(s);
      if (!TokenUsable(s) || source == ReferenceBlockState::kEmpty) continue;
      if (nearOnly && block_.produced() - source > 20) continue;
      slots.push_back(s);
    }
    if (slots.empty()) return false;
    const int slot = PickSlot(slots, 0);
    std::int32_t length = PickMatchLength(remaining, endBias);
    if (rng_.Chance(20)) {
      // Few length symbols are sent through long codes: pick one of them now and then.
      std::vector<int> viaLong;
      for (int v = 0; v < kEscape && v + 2 <= remaining; ++v) {
        if (HasLongWay(lengthWays_[v])) viaLong.push_back(v);
      }
      if (!viaLong.empty()) length = viaLong[rng_.Below(static_cast<std::uint32_t>(viaLong.size()))] + 2;
    }
    if (length < 2) return false;
    BitWriter piece;
    if (!PutLength(piece, static_cast<std::uint32_t>(length - 2), rng_.Chance(15))) {
      // This length cannot be sent; take one of the direct ones that can and fits.
      std::vector<int> values;
      for (int v = 0; v < kEscape && v + 2 <= remaining; ++v) {
        if (LengthUsable(v)) values.push_back(v);
      }
      if (values.empty()) return false;
      length = values[rng_.Below(static_cast<std::uint32_t>(values.size()))] + 2;
      PutLength(piece, static_cast<std::uint32_t>(length - 2), false);
    }
    PutToken(w, slot);
    Append(w, piece);
    return Apply(slot, static_cast<std::uint32_t>(length - 2));
  }

  bool WriteRepeatMatch(BitWriter& w) {
    const std::int32_t remaining = block_.blockSize() - block_.produced();
    std::vector<int> slots;
    for (int s = 0; s < 256; ++s) {
      if (!TokenUsable(256 + s) || block_.SlotSource(s) == ReferenceBlockState::kEmpty) continue;
      if (block_.SlotLength(s) <= remaining) slots.push_back(s);
    }
    if (slots.empty()) return false;
    const int slot = PickSlot(slots, 256);
    PutToken(w, 256 + slot);
    return Apply(256 + slot, 0);
  }

  bool WriteValid(BitWriter& w, bool endBias) {
    if (literals_.empty()) return false;
    const std::int32_t remaining = block_.blockSize() - block_.produced();
    if (block_.produced() > 0) {
      const int roll = rng_.Range(0, 99);
      if (roll < 35 && WriteNewMatch(w, false, endBias)) return true;
      if (roll >= 35 && roll < 55 && WriteRepeatMatch(w)) return true;
      if (roll >= 55 && roll < 65 && WriteNewMatch(w, true, endBias)) return true;
      if (roll >= 65 && roll < 70 && TokenUsable(512)) {
        for (int run = std::min(rng_.Range(1, 40), remaining); run > 0; --run) {
          if (!WriteLiteral(w, 0)) return false;
        }
        return true;
      }
    }
    const std::uint8_t byte = rng_.Chance(95) ? palette_[rng_.Below(static_cast<std::uint32_t>(palette_.size()))]
                                              : literals_[rng_.Below(static_cast<std::uint32_t>(literals_.size()))];
    return WriteLiteral(w, byte);
  }

  // One token that must fail: too long (also with a length whose sum passes 32 bits), a
  // new match on an empty slot, or a repeat match on an empty slot.
  void WriteInvalid(BitWriter& w) {
    const std::int32_t remaining = block_.blockSize() - block_.produced();
    std::vector<int> emptyNew, emptyRepeat, anyNew;
    for (int s = 0; s < 256; ++s) {
      const bool empty = block_.produced() == 0 || block_.SlotSource(s) == ReferenceBlockState::kEmpty;
      if (TokenUsable(s)) anyNew.push_back(s);
      if (TokenUsable(s) && empty) emptyNew.push_back(s);
      if (TokenUsable(256 + s) && empty) emptyRepeat.push_back(s);
    }
    // Filled slots are the newest (255 downwards), so the highest empty one borders on
    // them: the place where an off-by-one in the ring shows.
    const auto pick = [this](const std::vector<int>& slots) {
      return rng_.Chance(50) ? slots.back() : slots[rng_.Below(static_cast<std::uint32_t>(slots.size()))];
    };
    const int kind = rng_.Range(0, 3);
    if (kind == 3 && !emptyRepeat.empty()) {
      PutToken(w, 256 + pick(emptyRepeat));
      return;
    }
    const bool onEmpty = kind >= 2 && !emptyNew.empty();
    const std::vector<int>& slots = onEmpty ? emptyNew : anyNew;
    if (slots.empty()) return;
    const std::uint32_t value = onEmpty     ? static_cast<std::uint32_t>(std::max(remaining - 2, 0))
                                : kind == 1 ? 0xFFFFFFFFu - rng_.Below(4)  // the sum passes 32 bits
                                            : static_cast<std::uint32_t>(remaining) - 1 + rng_.Below(3);  // too long
    BitWriter piece;
    if (!PutLength(piece, value, false)) return;
    PutToken(w, pick(slots));
    Append(w, piece);
  }

  Rng& rng_;
  ByteStream input_;
  ReferenceSymbolDecoder tables_;
  ReferenceBlockState block_;
  std::vector<std::vector<Way>> tokenWays_;   // per token symbol: windows that decode to it
  std::vector<std::vector<Way>> lengthWays_;  // per length symbol
  std::vector<std::uint8_t> literals_;
  std::vector<std::uint8_t> palette_;
  bool shortCodes_ = false;
};

void PutLengths(BitWriter& w, const std::vector<std::uint32_t>& lengths) {
  for (std::uint32_t l : lengths) w.Put(l, 5);
}

std::vector<std::uint8_t> Header(Rng& rng, Shape tokenShape, Shape lengthShape) {
  BitWriter w;
  PutLengths(w, MakeLengths(rng, kTokens, tokenShape));
  PutLengths(w, MakeLengths(rng, kLengths, lengthShape));
  return w.bytes();  // 4480 bits: whole bytes
}

Stream WriteStream(Rng& rng, const StreamOptions& options) {
  Stream stream;
  BitWriter w;
  const std::vector<std::uint8_t> header = Header(rng, options.tokenShape, options.lengthShape);
  for (std::uint8_t byte : header) w.Put(byte, 8);
  TokenWriter writer(header, rng);
  stream.shortCodes = writer.shortCodes();
  stream.fullyValid = true;
  for (std::size_t b = 0; b < options.blockSizes.size(); ++b) {
    const int invalidToken = static_cast<int>(b) == options.invalidBlock ? options.invalidToken : -1;
    stream.blocks.emplace_back();
    if (!writer.WriteBlock(w, options.blockSizes[b], invalidToken, options.endBias, stream.blocks.back())) {
      stream.fullyValid = false;
      break;
    }
  }
  stream.bytes = w.bytes();
  if (!stream.fullyValid) {
    for (int i = rng.Range(0, 64); i > 0; --i) stream.bytes.push_back(rng.Byte());
  }
  return stream;
}

std::vector<std::int32_t> BlockSizes(Rng& rng, int bigPercent) {
  std::vector<std::int32_t> sizes;
  for (int i = rng.Range(1, 5); i > 0; --i) {
    const int roll = rng.Range(0, 99);
    if (roll < bigPercent) sizes.push_back(rng.Range(90000, 110000));
    else if (roll < 10 + bigPercent) sizes.push_back(0);
    else if (roll < 20 + bigPercent) sizes.push_back(1);
    else if (roll < 55 + bigPercent) sizes.push_back(rng.Range(2, 60));
    else sizes.push_back(rng.Range(61, 4000));
  }
  return sizes;
}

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
