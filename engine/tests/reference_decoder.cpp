/*
 * Implements the reference decoder in layers that data passes through in turn. ReferenceBitReader
 * pulls 512-byte chunks from the InputStream and shifts bits one at a time into a 32-bit window,
 * giving zero bits once the input ends. ReferenceSymbolDecoder reads 768 token weights and 128
 * length weights of 5 bits each, builds CodeTables from them, and matches the window's top bits
 * against the codes. ReferenceBlockState applies each decoded token to the output and to 256 rings
 * of 256 slots, one ring per context byte. ReferenceBlockDecoder loops symbol, optional length and
 * Apply until the requested position is reached. Failures surface as 1 (past the block) or 2
 * (empty slot, unmatched code or filler used).
 */
#include "reference_decoder.h"

#include <algorithm>

namespace enginetest {

namespace {

// The top `length` bits of a value: the value shifted right by 32 - length, with the
// shift count taken modulo 32 (a length of 32 keeps the whole word, one of 40 keeps 8).
std::uint32_t TopBits(std::uint32_t value, unsigned length) { return value >> ((32u - length) % 32u); }

}  // namespace

// ---- bits

ReferenceBitReader::ReferenceBitReader(engine::InputStream& source) : source_(source) {
  // A zero or negative Read result ends the input at once, and a result larger than the chunk is
  // capped to it.
  const std::int32_t count = kChunk;
  const int got = source_.Read(buffer_, &count);
  if (got <= 0) {
    ended_ = true;
  } else {
    held_ = std::min(got, kChunk);
  }
}

std::uint8_t ReferenceBitReader::NextByte() {
  // The source is read again only after the current chunk is used up. Once the end is seen it is
  // never read again.
  if (!ended_ && position_ >= held_) {
    const std::int32_t count = kChunk;
    const int got = source_.Read(buffer_, &count);
    position_ = 0;
    if (got <= 0) {
      ended_ = true;  // the end stays the end: filler from here on
      held_ = 0;
    } else {
      held_ = std::min(got, kChunk);
    }
  }
  // Filler bytes are not counted in realBits_, so usedFiller can tell how far the delivered bits
  // reached.
  if (ended_) return 0;
  realBits_ += 8;
  return buffer_[position_++];
}

std::uint32_t ReferenceBitReader::NextBit() {
  if (pendingCount_ == 0) {
    pending_ = NextByte();
    pendingCount_ = 8;
  }
  // Bits leave each byte most significant first.
  const std::uint32_t bit = (pending_ >> 7) & 1u;
  pending_ = static_cast<std::uint8_t>(pending_ << 1);
  --pendingCount_;
  return bit;
}

std::uint32_t ReferenceBitReader::Consume(int n) {
  for (int i = 0; i < n; ++i) {
    // Every bit shifted in is counted, filler included. usedFiller compares consumed_ with
    // realBits_ + 32, the 32 bits still being look-ahead.
    window_ = (window_ << 1) | NextBit();
    ++consumed_;
  }
  return window_;
}

// ---- symbols

ReferenceSymbolDecoder::ReferenceSymbolDecoder(engine::InputStream& source) : reader_(source) {
  // Fills the window so that its top bits are the next unused bits; each weight below is the
  // window's top 5 bits, 0 to 31.
  reader_.Consume(32);
  std::vector<std::uint32_t> tokenWeights(kTokens);
  std::vector<std::uint32_t> lengthWeights(kLengths);
  for (int s = 0; s < kTokens; ++s) {
    tokenWeights[s] = reader_.window() >> 27;
    reader_.Consume(5);
  }
  for (int s = 0; s < kLengths; ++s) {
    lengthWeights[s] = reader_.window() >> 27;
    reader_.Consume(5);
  }
  tokens_.Build(tokenWeights.data());
  lengths_.Build(lengthWeights.data());

  for (int s = 0; s < kTokens; ++s) {
    sorted_.push_back(Entry{tokens_.codes[s], tokens_.lengths[s], static_cast<std::uint16_t>(s)});
  }
  // Ties in code are broken by symbol and then length, so the order is the same on every run.
  std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
    if (a.code != b.code) return a.code < b.code;
    return static_cast<std::uint32_t>(a.symbol) * 65536u + a.length <
           static_cast<std::uint32_t>(b.symbol) * 65536u + b.length;
  });

  constexpr std::uint16_t kNone = 65535;
  lookup_.assign(4096, kNone);
  // The descending loop leaves each 12-bit prefix holding the lowest sorted index (from 1) whose
  // code starts with it. Cell 0 is set to 0. Each cell no code starts with takes its left
  // neighbour's value, so a lookup always starts at or before the matching code.
  for (int k = kTokens - 1; k >= 1; --k) lookup_[sorted_[k].code >> 20] = static_cast<std::uint16_t>(k);
  lookup_[0] = 0;
  for (int p = 1; p < 4096; ++p) {
    if (lookup_[p] == kNone) lookup_[p] = lookup_[p - 1];
  }
}

ReferenceMatch ReferenceSymbolDecoder::MatchToken(std::uint32_t window) const {
  int k = lookup_[window >> 20];
  // A code shorter than 12 bits is settled by the prefix alone, so the first entry for that prefix
  // is returned without comparing.
  if (sorted_[k].length < 12) return {sorted_[k].symbol, sorted_[k].length};
  // Longer codes are checked forward from the lookup position, comparing only each code's own
  // `length` top bits with the window.
  for (; k < kTokens; ++k) {
    const unsigned length = sorted_[k].length;
    if (TopBits(window, length) == TopBits(sorted_[k].code, length)) return {sorted_[k].symbol, sorted_[k].length};
  }
  return {-1, 0};
}

ReferenceMatch ReferenceSymbolDecoder::MatchLength(std::uint32_t window) const {
  for (int k = 0; k < kLengths; ++k) {  // the escape, 127, comes last
    const unsigned length = lengths_.lengths[k];
    if (TopBits(window, length) == TopBits(lengths_.codes[k], length)) return {k, lengths_.lengths[k]};
  }
  return {-1, 0};
}

int ReferenceSymbolDecoder::DecodeSymbol() {
  // On no match nothing is consumed and symbol 0 is returned. DecodeUpTo then reads a length and
  // applies a new match on slot 0, while codeError_ forces the final result to 2.
  const ReferenceMatch m = MatchToken(reader_.window());
  if (m.symbol < 0) {
    codeError_ = true;
    return 0;
  }
  reader_.Consume(m.length);
  return m.symbol;
}

std::uint32_t ReferenceSymbolDecoder::DecodeLength() {
  const ReferenceMatch m = MatchLength(reader_.window());
  if (m.symbol < 0) {
    codeError_ = true;
    return 0;
  }
  reader_.Consume(m.length);
  if (m.symbol != kEscape) return static_cast<std::uint32_t>(m.symbol);
  // Example: the 5 bits 00011 give width 4, and the next four bits 1010 give the value 10. A width
  // of 32 takes the whole window, since TopBits shifts by 0.
  const unsigned width = (reader_.window() >> 27) + 1;  // 1 ... 32
  reader_.Consume(5);
  const std::uint32_t value = TopBits(reader_.window(), width);
  reader_.Consume(static_cast<int>(width));
  return value;
}

// ---- blocks

ReferenceBlockState::ReferenceBlockState()
    : ringPosition_(256, 0), slotSource_(256 * 256, kEmpty), slotLength_(256 * 256, 0) {}

// Every ring and slot is cleared, so no history carries from one block into the next.
void ReferenceBlockState::Start(std::uint8_t* buffer, std::int32_t size) {
  output_ = buffer;
  blockSize_ = size;
  produced_ = 0;
  contextPos_ = 0;
  std::fill(ringPosition_.begin(), ringPosition_.end(), 0);
  std::fill(slotSource_.begin(), slotSource_.end(), kEmpty);
  std::fill(slotLength_.begin(), slotLength_.end(), 0);
}

int ReferenceBlockState::Physical(int context, int relative) const {
  // Relative slot 0 is the ring position itself, which holds the oldest record. Slot 255 is the
  // one just before it, holding the newest.
  return context * 256 + (ringPosition_[context] + relative) % 256;
}

std::int64_t ReferenceBlockState::SlotSource(int s) const { return slotSource_[Physical(output_[contextPos_], s)]; }

std::int32_t ReferenceBlockState::SlotLength(int s) const { return slotLength_[Physical(output_[contextPos_], s)]; }

int ReferenceBlockState::Apply(int symbol, std::uint32_t lengthValue) {
  // The context is the byte at contextPos_, the last byte of the previous token.
  const int c = output_[contextPos_];
  std::int64_t length = 1;
  // Symbols 512 to 767 are literal bytes. Symbols 0 to 255 are new matches on that relative slot
  // with length lengthValue + 2. Symbols 256 to 511 repeat relative slot symbol - 256 with its
  // stored length.
  if (symbol >= 512) {
    output_[produced_] = static_cast<std::uint8_t>(symbol - 512);
    produced_ += 1;
  } else {
    std::int64_t source = kEmpty;
    if (symbol < 256) {
      length = static_cast<std::int64_t>(lengthValue) + 2;
      source = slotSource_[Physical(c, symbol)];
    } else {
      const int used = Physical(c, symbol - 256);
      length = slotLength_[used];
      source = slotSource_[used];
      // The oldest record (at the ring position) moves into the used slot; the record
      // below then puts the used entry at the newest position.
      const int oldest = Physical(c, 0);
      if (slotSource_[oldest] != kEmpty) {
        slotSource_[used] = slotSource_[oldest];
        slotLength_[used] = slotLength_[oldest];
      }
    }
    // The past-the-block check comes first, so a new match that is both too long and from an empty
    // slot gives 1. A repeat of an empty slot has stored length 0 and gives 2.
    if (produced_ + length > blockSize_) return 1;
    if (source == kEmpty) return 2;
    // The copy goes forward one byte at a time, so an overlapping source repeats bytes. A source
    // one behind the output with length 4 writes the same byte four times.
    for (std::int64_t i = 0; i < length; ++i) output_[produced_ + i] = output_[source + i];
    produced_ += static_cast<std::int32_t>(length);
  }
  // The first token of a block is never recorded, because produced_ - 1 equals contextPos_ = 0.
  // Each later token is recorded under its preceding byte's context, with its start and length.
  // Example: two zero literals put source 1, length 1 into context 0's slot 0, and a match on
  // relative slot 255 then reads that slot, since (1 + 255) % 256 = 0.
  if (contextPos_ < produced_ - 1) {
    const int context = output_[contextPos_];
    const int r = ringPosition_[context];
    slotSource_[context * 256 + r] = contextPos_ + 1;
    slotLength_[context * 256 + r] = static_cast<std::int32_t>(length);
    ringPosition_[context] = (r + 1) % 256;
    contextPos_ = produced_ - 1;
  }
  return 0;
}

int ReferenceBlockDecoder::DecodeUpTo(std::int64_t end) {
  stoppedOnToken_ = false;
  // Never decodes past the block, even when `end` lies beyond it.
  const std::int64_t limit = std::min<std::int64_t>(end, block_.blockSize());
  while (block_.produced() < limit) {
    const int symbol = symbols_.DecodeSymbol();
    // Only new matches carry a length code.
    const std::uint32_t lengthValue = symbol < 256 ? symbols_.DecodeLength() : 0;
    const int result = block_.Apply(symbol, lengthValue);
    if (result != 0) {
      stoppedOnToken_ = true;
      return result;
    }
  }
  // Reaching the limit is still a failure when any code failed to match or decoding used filler.
  return symbols_.codeError() || symbols_.reader().usedFiller() ? 2 : 0;
}

}  // namespace enginetest
