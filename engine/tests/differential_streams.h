// Seeded stream generation for the differential tests: code tables of every shape and
// token streams that stay valid for the block as the reference decoder sees it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "reference_decoder.h"
#include "test_support.h"

namespace enginetest::differential {

inline constexpr int kTokens = ReferenceSymbolDecoder::kTokens;
inline constexpr int kLengths = ReferenceSymbolDecoder::kLengths;
inline constexpr int kEscape = ReferenceSymbolDecoder::kEscape;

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
inline constexpr Shape kShapes[] = {Shape::kBalanced,  Shape::kRandomTree, Shape::kDeepTree,
                             Shape::kPerturbed, Shape::kUniform,    Shape::kUniformZeros,
                             Shape::kNarrow,    Shape::kAllSame,    Shape::kAllZero};
inline constexpr Shape kCompleteShapes[] = {Shape::kBalanced, Shape::kRandomTree, Shape::kDeepTree};

inline const char* ShapeName(Shape shape) {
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
inline std::vector<std::uint32_t> TreeLengths(Rng& rng, int count, Shape shape) {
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

inline std::vector<std::uint32_t> MakeLengths(Rng& rng, int count, Shape shape) {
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

inline void Append(BitWriter& to, const BitWriter& from) {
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

inline std::string Describe(const StreamOptions& o) {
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

inline void PutLengths(BitWriter& w, const std::vector<std::uint32_t>& lengths) {
  for (std::uint32_t l : lengths) w.Put(l, 5);
}

inline std::vector<std::uint8_t> Header(Rng& rng, Shape tokenShape, Shape lengthShape) {
  BitWriter w;
  PutLengths(w, MakeLengths(rng, kTokens, tokenShape));
  PutLengths(w, MakeLengths(rng, kLengths, lengthShape));
  return w.bytes();  // 4480 bits: whole bytes
}

inline Stream WriteStream(Rng& rng, const StreamOptions& options) {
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

inline std::vector<std::int32_t> BlockSizes(Rng& rng, int bigPercent) {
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

}  // namespace enginetest::differential
