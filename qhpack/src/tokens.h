// The token alphabet shared with the reader, and a compact list of tokens.
#pragma once

#include <cstdint>
#include <vector>

namespace qhpack {

constexpr int kTokenSymbols = 768;   // 256 new-match slots, 256 repeat slots, 256 literals
constexpr int kLengthSymbols = 128;  // lengths 2 ... 128 directly, and the escape
constexpr int kRepeatBase = 256;
constexpr int kLiteralBase = 512;
constexpr int kMinMatch = 2;
constexpr int kEscapeSymbol = 127;
// Match lengths that have a symbol of their own: 2 ... 128.
constexpr std::uint32_t kMaxDirectLength = kEscapeSymbol - 1 + kMinMatch;

// One token per 32-bit word: the symbol in the low 10 bits (768 < 2^10), for a new match its
// length minus 2 in the upper 22 bits. A length whose value does not fit there is marked
// with all ones and kept in `longValues`, in token order.
class TokenList {
 public:
  void AddLiteral(std::uint8_t byte) { words_.push_back(kLiteralBase + byte); }
  void AddRepeat(int slot) { words_.push_back(static_cast<std::uint32_t>(kRepeatBase + slot)); }
  void AddNewMatch(int slot, std::uint32_t length) {
    const std::uint32_t value = length - kMinMatch;
    if (value < kLongMark) {
      words_.push_back(static_cast<std::uint32_t>(slot) | (value << kSymbolBits));
    } else {
      words_.push_back(static_cast<std::uint32_t>(slot) | (kLongMark << kSymbolBits));
      longValues_.push_back(value);
    }
  }

  std::size_t size() const { return words_.size(); }

  // Walks the tokens in order: fn(symbol, lengthValue), lengthValue only for new matches.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    std::size_t nextLong = 0;
    for (std::uint32_t word : words_) {
      const int symbol = static_cast<int>(word & kSymbolMask);
      std::uint32_t value = word >> kSymbolBits;
      if (symbol < kRepeatBase && value == kLongMark) value = longValues_[nextLong++];
      fn(symbol, value);
    }
  }

 private:
  static constexpr int kSymbolBits = 10;
  static constexpr std::uint32_t kSymbolMask = (1u << kSymbolBits) - 1;
  static constexpr std::uint32_t kLongMark = (1u << (32 - kSymbolBits)) - 1;

  std::vector<std::uint32_t> words_;
  std::vector<std::uint32_t> longValues_;
};

}  // namespace qhpack
