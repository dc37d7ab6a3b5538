// Token counts, and a compact byte form of a block's tokens.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/format.h"

namespace qhpack {

using engine::format::kLengthSymbols;
using engine::format::kLiteralBase;
using engine::format::kMinMatch;
using engine::format::kRepeatBase;
using engine::format::kTokenSymbols;
constexpr int kEscapeSymbol = engine::format::kLengthEscape;

// How often each symbol of both alphabets occurs: what the code tables are built from.
struct SymbolCounts {
  std::uint64_t symbols[kTokenSymbols] = {};
  std::uint64_t lengths[kLengthSymbols] = {};

  void Add(const SymbolCounts& other) {
    for (int i = 0; i < kTokenSymbols; ++i) symbols[i] += other.symbols[i];
    for (int i = 0; i < kLengthSymbols; ++i) lengths[i] += other.lengths[i];
  }
};

// Tokens as bytes, so that a block's tokens never take more room than its data (plus one
// byte in 128): every data byte is held until the code tables of the whole stream are known.
//   0x00 ... 0x7F  a run of 1 ... 128 literals; the literal bytes follow
//   0x80 s         a repeat match on relative slot s
//   0x81 ... 0xFE s  a new match on slot s of length 2 ... 127 (the byte minus 0x7F)
//   0xFF s v...    a new match on slot s; its length minus 2 follows in 7-bit groups, low
//                  group first, the high bit set on every group but the last
class TokenBytes {
 public:
  void AddLiteral(std::uint8_t byte, SymbolCounts& counts) {
    ++counts.symbols[kLiteralBase + byte];
    if (runAt_ != kNoRun && bytes_[runAt_] < 0x7F) {
      ++bytes_[runAt_];
    } else {
      runAt_ = bytes_.size();
      bytes_.push_back(0);
    }
    bytes_.push_back(byte);
  }
  void AddRepeat(int slot, SymbolCounts& counts) {
    ++counts.symbols[kRepeatBase + slot];
    runAt_ = kNoRun;
    bytes_.push_back(0x80);
    bytes_.push_back(static_cast<std::uint8_t>(slot));
  }
  void AddNewMatch(int slot, std::uint32_t length, SymbolCounts& counts) {
    ++counts.symbols[slot];
    const std::uint32_t value = length - kMinMatch;
    ++counts.lengths[value < static_cast<std::uint32_t>(kEscapeSymbol) ? value : kEscapeSymbol];
    runAt_ = kNoRun;
    if (length <= 127) {
      bytes_.push_back(static_cast<std::uint8_t>(length + 0x7F));
      bytes_.push_back(static_cast<std::uint8_t>(slot));
      return;
    }
    bytes_.push_back(0xFF);
    bytes_.push_back(static_cast<std::uint8_t>(slot));
    std::uint32_t rest = value;
    while (rest >= 0x80) {
      bytes_.push_back(static_cast<std::uint8_t>(rest | 0x80));
      rest >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(rest));
  }

  void Reserve(std::size_t n) { bytes_.reserve(n); }
  void Clear() {
    bytes_.clear();
    runAt_ = kNoRun;
  }
  // A run may not continue across this point: the next literal starts a new one.
  void EndRun() { runAt_ = kNoRun; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> TakeBytes() {
    runAt_ = kNoRun;
    return std::move(bytes_);
  }

 private:
  static constexpr std::size_t kNoRun = ~std::size_t{0};
  std::vector<std::uint8_t> bytes_;
  std::size_t runAt_ = kNoRun;
};

// Walks token bytes that may arrive in pieces: fn(symbol, lengthValue) for each token,
// lengthValue (length minus 2) only for new matches. A token cut between two pieces is
// finished with the next piece.
class TokenReader {
 public:
  template <typename Fn>
  void Feed(const std::uint8_t* p, std::size_t n, Fn&& fn) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t b = p[i];
      switch (state_) {
        case kHead:
          if (b < 0x80) {
            literals_ = b + 1;
            state_ = kLiterals;
          } else if (b == 0x80) {
            state_ = kRepeatSlot;
          } else if (b < 0xFF) {
            value_ = static_cast<std::uint32_t>(b) - 0x7F - kMinMatch;
            state_ = kShortSlot;
          } else {
            state_ = kLongSlot;
          }
          break;
        case kLiterals: {
          // The common case: the whole run lies in this piece.
          std::size_t take = n - i < literals_ ? n - i : literals_;
          for (std::size_t k = 0; k < take; ++k) fn(kLiteralBase + p[i + k], 0u);
          i += take - 1;
          literals_ -= static_cast<std::uint32_t>(take);
          if (literals_ == 0) state_ = kHead;
          break;
        }
        case kRepeatSlot:
          fn(kRepeatBase + b, 0u);
          state_ = kHead;
          break;
        case kShortSlot:
          fn(static_cast<int>(b), value_);
          state_ = kHead;
          break;
        case kLongSlot:
          slot_ = b;
          value_ = 0;
          shift_ = 0;
          state_ = kLongValue;
          break;
        case kLongValue:
          value_ |= static_cast<std::uint32_t>(b & 0x7F) << shift_;
          shift_ += 7;
          if (!(b & 0x80)) {
            fn(static_cast<int>(slot_), value_);
            state_ = kHead;
          }
          break;
      }
    }
  }

 private:
  enum State { kHead, kLiterals, kRepeatSlot, kShortSlot, kLongSlot, kLongValue };
  State state_ = kHead;
  std::uint32_t literals_ = 0, value_ = 0, slot_ = 0;
  int shift_ = 0;
};

}  // namespace qhpack
