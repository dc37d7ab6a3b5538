#include "engine/block_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine {

namespace {

constexpr std::uint16_t kWrapped = 256;  // records_ bit: the context's ring is full

inline bool SlotEmpty(std::uint16_t records, std::uint32_t physical) {
  return records < kWrapped && physical >= records;
}

inline std::uint16_t NextRecords(std::uint16_t records) {
  return records >= kWrapped ? static_cast<std::uint16_t>(kWrapped | ((records + 1) & 0xFF))
                             : static_cast<std::uint16_t>(records + 1);
}

}  // namespace

BlockDecoder::BlockDecoder(InputStream& source)
    : symbols_(source),
      slots_(new (std::nothrow) Slot[static_cast<std::size_t>(kContexts) * kSlotsPerContext]) {}

BlockDecoder::~BlockDecoder() = default;

void BlockDecoder::SetOutput(std::uint8_t* buffer, std::int32_t size) {
  output_ = buffer;
  blockSize_ = std::max<std::int32_t>(size, 0);
  produced_ = 0;
  contextPos_ = 0;
  // The slots themselves keep stale values: emptiness follows from the record counts.
  std::memset(records_, 0, sizeof records_);
}

std::int32_t BlockDecoder::SlotSource(int s) const {
  if (!slots_ || produced_ == 0) return -1;
  const std::uint32_t c = output_[contextPos_];
  const std::uint32_t physical = (records_[c] + static_cast<std::uint32_t>(s)) & 0xFF;
  if (SlotEmpty(records_[c], physical)) return -1;
  return slots_[c * kSlotsPerContext + physical].source;
}

std::int32_t BlockDecoder::SlotLength(int s) const {
  if (!slots_ || produced_ == 0) return 0;
  const std::uint32_t c = output_[contextPos_];
  const std::uint32_t physical = (records_[c] + static_cast<std::uint32_t>(s)) & 0xFF;
  if (SlotEmpty(records_[c], physical)) return 0;
  return slots_[c * kSlotsPerContext + physical].length;
}

// Copies `length` bytes from `source` to produced_, ascending. Where the two overlap the
// bytes just written are copied again, so a short pattern repeats.
void BlockDecoder::CopyMatch(std::int32_t source, std::int32_t length) {
  std::uint8_t* to = output_ + produced_;
  const std::uint8_t* from = output_ + source;
  const std::int32_t distance = produced_ - source;  // >= 1: sources lie behind
  if (distance >= length) {
    std::memcpy(to, from, static_cast<std::size_t>(length));
  } else if (distance == 1) {
    std::memset(to, *from, static_cast<std::size_t>(length));
  } else if (distance >= 8) {
    // Each 8-byte piece is read wholly from bytes already written.
    while (length >= 8) {
      std::memcpy(to, from, 8);
      to += 8;
      from += 8;
      length -= 8;
    }
    while (length-- > 0) *to++ = *from++;
  } else {
    while (length-- > 0) *to++ = *from++;
  }
}

int BlockDecoder::DecodeUpTo(std::int64_t end) {
  if (!slots_) return kBadReference;
  const std::int64_t limit = std::min<std::int64_t>(end, blockSize_);
  while (produced_ < limit) {
    // Before the first byte every slot is empty, so which context is used does not
    // matter; context 0 avoids reading a byte the block has not written.
    const std::uint32_t c = produced_ > 0 ? output_[contextPos_] : 0;
    std::uint16_t& records = records_[c];
    const std::uint32_t ring = records & 0xFF;
    Slot* const context = &slots_[static_cast<std::size_t>(c) * kSlotsPerContext];

    const std::uint32_t symbol = symbols_.DecodeSymbol();
    std::int64_t length = 1;
    if (symbol >= 512) {
      output_[produced_] = static_cast<std::uint8_t>(symbol - 512);
      produced_ += 1;
    } else {
      std::int32_t source = -1;  // empty
      if (symbol < 256) {
        length = static_cast<std::int64_t>(symbols_.DecodeLength()) + 2;
        const std::uint32_t physical = (ring + symbol) & 0xFF;
        if (!SlotEmpty(records, physical)) source = context[physical].source;
      } else {
        const std::uint32_t physical = (ring + symbol - 256) & 0xFF;
        if (SlotEmpty(records, physical)) {
          length = 0;
        } else {
          length = context[physical].length;
          source = context[physical].source;
          // A full ring: the oldest record moves into the used slot, and the record below
          // puts the used one at the newest position. (A ring that is not full has an
          // empty slot at its ring position, and both entries stay.)
          if (!SlotEmpty(records, ring)) context[physical] = context[ring];
        }
      }
      // The length check comes first, on the true sum.
      if (produced_ + length > blockSize_) return kPastEnd;
      if (source < 0) return kBadReference;
      CopyMatch(source, static_cast<std::int32_t>(length));
      produced_ += static_cast<std::int32_t>(length);
    }
    // Every token but the block's first is recorded under the byte before it.
    if (contextPos_ < produced_ - 1) {
      context[ring] = Slot{contextPos_ + 1, static_cast<std::int32_t>(length)};
      records = NextRecords(records);
      contextPos_ = produced_ - 1;
    }
  }
  // A stream cut short decodes filler into plausible bytes; reporting it as a bad
  // reference keeps a truncated archive from passing as intact.
  return symbols_.codeError() || symbols_.reader().overran() ? kBadReference : kOk;
}

}  // namespace engine
