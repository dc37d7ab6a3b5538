#include "engine/symbol_decoder.h"

#include <algorithm>

namespace engine {

SymbolDecoder::SymbolDecoder(InputStream& source) : reader_(source) {
  reader_.Consume(32);
  std::uint32_t tokenWeights[kTokenSymbols];
  std::uint32_t lengthWeights[kLengthSymbols];
  for (std::uint32_t& w : tokenWeights) {
    w = reader_.Window() >> (32 - kLengthBits);
    reader_.Consume(kLengthBits);
  }
  for (std::uint32_t& w : lengthWeights) {
    w = reader_.Window() >> (32 - kLengthBits);
    reader_.Consume(kLengthBits);
  }
  tokens_.Build(tokenWeights);
  lengths_.Build(lengthWeights);
  BuildLookup();
  BuildLengthStarts();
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
// comparison looks at; DecodeLength starts its in-order search at the first symbol that
// can match the cell, which gives the same result as starting at symbol 0.
void SymbolDecoder::BuildLengthStarts() {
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
}

std::uint32_t SymbolDecoder::DecodeSymbolSlow(std::uint32_t window, std::uint32_t position) {
  for (std::uint32_t k = position; k < static_cast<std::uint32_t>(kTokenSymbols); ++k) {
    const SortedEntry& e = sorted_[k];
    if (TopBitsEqual(window, e.code, e.length)) {
      reader_.Consume(e.length);
      return e.symbol;
    }
  }
  codeError_ = true;
  return 0;
}

std::uint32_t SymbolDecoder::DecodeLength() {
  const std::uint32_t window = reader_.Window();
  for (int k = lengthStart_[window >> (32 - kLookupBits)]; k < kLengthEscape; ++k) {
    if (TopBitsEqual(window, lengths_.codes[k], lengths_.lengths[k])) {
      reader_.Consume(lengths_.lengths[k]);
      return static_cast<std::uint32_t>(k);
    }
  }
  if (TopBitsEqual(window, lengths_.codes[kLengthEscape], lengths_.lengths[kLengthEscape])) {
    reader_.Consume(lengths_.lengths[kLengthEscape]);
    const int width = static_cast<int>(reader_.Window() >> (32 - kLengthBits)) + 1;  // 1 ... 32
    reader_.Consume(kLengthBits);
    const std::uint32_t window2 = reader_.Window();
    const std::uint32_t value = width == 32 ? window2 : window2 >> (32 - width);
    reader_.Consume(width);
    return value;
  }
  codeError_ = true;
  return 0;
}

}  // namespace engine
