#include "engine/symbol_decoder.h"

#include <algorithm>

namespace engine {

SymbolDecoder::SymbolDecoder(InputStream& source) : reader_(source) {
  reader_.Consume(32);
  std::uint32_t tokenWeights[kTokenSymbols];
  std::uint32_t lengthWeights[kLengthSymbols];
  for (std::uint32_t& w : tokenWeights) {
    w = reader_.Window() >> (32 - format::kCodeLengthBits);
    reader_.Consume(format::kCodeLengthBits);
  }
  for (std::uint32_t& w : lengthWeights) {
    w = reader_.Window() >> (32 - format::kCodeLengthBits);
    reader_.Consume(format::kCodeLengthBits);
  }
  tokens_.Build(tokenWeights);
  lengths_.Build(lengthWeights);
  BuildLookup();
  BuildLengthTables();
}

void SymbolDecoder::BuildLookup() {
  for (int s = 0; s < kTokenSymbols; ++s) {
    sorted_[s] = SortedEntry{tokens_.codes[s], tokens_.lengths[s], static_cast<std::uint16_t>(s)};
  }
  std::sort(sorted_.begin(), sorted_.end(), [](const SortedEntry& a, const SortedEntry& b) {
    if (a.code != b.code) return a.code < b.code;
    const std::uint32_t ka = static_cast<std::uint32_t>(a.symbol) * 65536u + a.length;
    const std::uint32_t kb = static_cast<std::uint32_t>(b.symbol) * 65536u + b.length;
    return ka < kb;
  });

  constexpr std::uint16_t kEmpty = 65535;
  lookup_.fill(kEmpty);
  // Going downwards, a cell ends with the smallest position whose code starts with it.
  for (int k = kTokenSymbols - 1; k >= 1; --k) {
    lookup_[sorted_[k].code >> (32 - kLookupBits)] = static_cast<std::uint16_t>(k);
  }
  lookup_[0] = 0;
  for (std::size_t p = 1; p < lookup_.size(); ++p) {
    if (lookup_[p] == kEmpty) lookup_[p] = lookup_[p - 1];
  }

  for (std::size_t p = 0; p < lookup_.size(); ++p) {
    const SortedEntry& e = sorted_[lookup_[p]];
    if (e.length < kLookupBits) {
      fast_[p] = kFastDirect | static_cast<std::uint32_t>(e.length) << 16 | e.symbol;
    } else {
      fast_[p] = lookup_[p];
    }
  }
}

// A length symbol can match a window only in the cells that agree with the bits its
// comparison looks at; FindLength starts its in-order search at the first symbol that
// can match the cell, which gives the same result as starting at symbol 0. When that
// first symbol's code has at most 12 bits, it matches every window of the cell, and the
// cell settles the length at once.
void SymbolDecoder::BuildLengthTables() {
  lengthStart_.fill(static_cast<std::uint8_t>(kLengthEscape));
  for (int k = kLengthEscape - 1; k >= 0; --k) {
    const unsigned length = lengths_.lengths[k];
    const unsigned width = 32u - ((32u - length) & 31u);  // bits that TopBitsEqual compares
    const std::uint32_t code = lengths_.codes[k];
    if (width <= static_cast<unsigned>(kLookupBits)) {
      const std::uint32_t first = (code >> (32 - width)) << (kLookupBits - width);
      const std::uint32_t count = 1u << (kLookupBits - width);
      for (std::uint32_t p = first; p < first + count; ++p) lengthStart_[p] = static_cast<std::uint8_t>(k);
    } else {
      lengthStart_[code >> (32 - kLookupBits)] = static_cast<std::uint8_t>(k);
    }
  }
  for (std::size_t p = 0; p < lengthFast_.size(); ++p) {
    const int k = lengthStart_[p];
    const unsigned length = k < kLengthEscape ? lengths_.lengths[k] : 0u;
    // A length of 1 ... 12 compares exactly its own bits (no wrap of the shift count).
    lengthFast_[p] = length >= 1 && length <= static_cast<unsigned>(kLookupBits)
                         ? kFastDirect | Packed(length, static_cast<std::uint32_t>(k))
                         : 0u;
  }
}

std::uint32_t SymbolDecoder::FindLongSymbol(std::uint32_t window, std::uint32_t position) {
  for (std::uint32_t k = position; k < static_cast<std::uint32_t>(kTokenSymbols); ++k) {
    const SortedEntry& e = sorted_[k];
    if (TopBitsEqual(window, e.code, e.length)) return Packed(e.length, e.symbol);
  }
  codeError_ = true;
  return 0;
}

std::uint32_t SymbolDecoder::FindLength(std::uint32_t window) {
  for (int k = lengthStart_[window >> (32 - kLookupBits)]; k <= kLengthEscape; ++k) {
    if (TopBitsEqual(window, lengths_.codes[k], lengths_.lengths[k])) {
      return Packed(lengths_.lengths[k], static_cast<std::uint32_t>(k));
    }
  }
  codeError_ = true;
  return 0;
}

std::uint32_t SymbolDecoder::DecodeLongSymbol(std::uint32_t position) {
  const std::uint32_t found = FindLongSymbol(reader_.Window(), position);
  reader_.Consume(static_cast<int>(found >> 16));
  return found & 0xFFFF;
}

// After the escape come a 5-bit width field (1 ... 32 bits) and the value of that width.
std::uint32_t SymbolDecoder::DecodeLongLength() {
  const std::uint32_t found = FindLength(reader_.Window());
  reader_.Consume(static_cast<int>(found >> 16));
  if ((found & 0xFFFF) != kLengthEscape) return found & 0xFF;
  const int width = static_cast<int>(reader_.Window() >> (32 - format::kEscapeWidthBits)) + 1;
  const std::uint32_t window = reader_.Consume(format::kEscapeWidthBits);
  const std::uint32_t value = width == 32 ? window : window >> (32 - width);
  reader_.Consume(width);
  return value;
}

}  // namespace engine
