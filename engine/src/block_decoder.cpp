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

// One more record: 0 ... 255 count up to 256 (wrapped, ring position 0); once wrapped,
// 511 goes back to 256. Without a branch: only 512 has bit 9 set.
inline std::uint16_t NextRecords(std::uint16_t records) {
  const unsigned next = records + 1u;
  return static_cast<std::uint16_t>(next - ((next >> 9) << 8));
}

// Copies `length` bytes from `from` to `to` = `from` + distance, ascending, distance >= 1.
// Where the two overlap the bytes just written are copied again, so a short pattern
// repeats. `room` is how many bytes may be written from `to` on (at least `length`):
// with 16 to spare, whole 16- or 8-byte pieces are written and the last one may run past
// the match into bytes of the block not yet decoded, which later tokens overwrite.
inline void CopyMatch(std::uint8_t* to, const std::uint8_t* from, std::int32_t length, std::int64_t room) {
  const std::int64_t distance = to - from;
  if (room >= length + 16) {
    if (distance >= 16) {
      // Each piece is read wholly from bytes already written: it ends at or before the
      // start of the piece being written.
      do {
        std::memcpy(to, from, 16);
        to += 16;
        from += 16;
        length -= 16;
      } while (length > 0);
      return;
    }
    if (distance >= 8) {
      do {
        std::memcpy(to, from, 8);
        to += 8;
        from += 8;
        length -= 8;
      } while (length > 0);
      return;
    }
    if (distance == 1) {
      // A run of one byte: 8 copies of it per store.
      const std::uint64_t run = 0x0101010101010101ull * *from;
      do {
        std::memcpy(to, &run, 8);
        to += 8;
        length -= 8;
      } while (length > 0);
      return;
    }
  } else if (distance >= length) {
    std::memcpy(to, from, static_cast<std::size_t>(length));
    return;
  }
  while (length-- > 0) *to++ = *from++;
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
  // The slots themselves keep stale values: emptiness follows from the record counts.
  std::memset(records_, 0, sizeof records_);
}

std::int32_t BlockDecoder::SlotSource(int s) const {
  if (!slots_ || produced_ == 0) return -1;
  const std::uint32_t c = output_[produced_ - 1];
  const std::uint32_t physical = (records_[c] + static_cast<std::uint32_t>(s)) & 0xFF;
  if (SlotEmpty(records_[c], physical)) return -1;
  return slots_[c * kSlotsPerContext + physical].source;
}

std::int32_t BlockDecoder::SlotLength(int s) const {
  if (!slots_ || produced_ == 0) return 0;
  const std::uint32_t c = output_[produced_ - 1];
  const std::uint32_t physical = (records_[c] + static_cast<std::uint32_t>(s)) & 0xFF;
  if (SlotEmpty(records_[c], physical)) return 0;
  return slots_[c * kSlotsPerContext + physical].length;
}

// Every token but a block's first is recorded under the byte before it, so from the
// second token on the context position is always produced - 1 and needs no variable of
// its own. The loop keeps the bit cursor and the output position in locals (see
// BitReader::Cursor) and writes them back once at the end.
int BlockDecoder::DecodeUpTo(std::int64_t end) {
  if (!slots_) return kBadReference;
  const std::int64_t limit = std::min<std::int64_t>(end, blockSize_);
  if (produced_ < limit && produced_ == 0 && !DecodeFirstToken()) return failure_;
  BitReader& reader = symbols_.reader();
  BitReader::Cursor bits = reader.Take();
  std::uint8_t* const out = output_;
  const std::int64_t size = blockSize_;
  std::int64_t produced = produced_;
  int result = kOk;
  while (produced < limit) {
    const std::uint32_t c = out[produced - 1];
    const std::uint16_t records = records_[c];
    const std::uint32_t ring = records & 0xFF;
    Slot* const context = &slots_[static_cast<std::size_t>(c) * kSlotsPerContext];
    const std::int32_t begin = static_cast<std::int32_t>(produced);

    const std::uint32_t symbol = symbols_.DecodeSymbol(bits);
    std::int64_t length = 1;
    if (symbol >= 512) {
      out[produced] = static_cast<std::uint8_t>(symbol - 512);
      produced += 1;
    } else {
      std::int32_t source = -1;  // empty
      if (symbol < 256) {
        length = static_cast<std::int64_t>(symbols_.DecodeLength(bits)) + 2;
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
      if (produced + length > size) {
        result = kPastEnd;
        break;
      }
      if (source < 0) {
        result = kBadReference;
        break;
      }
      CopyMatch(out + produced, out + source, static_cast<std::int32_t>(length), size - produced);
      produced += length;
    }
    context[ring] = Slot{begin, static_cast<std::int32_t>(length)};
    records_[c] = NextRecords(records);
  }
  reader.Put(bits);
  produced_ = static_cast<std::int32_t>(produced);
  if (result != kOk) return result;
  // A stream cut short decodes filler into plausible bytes; reporting it as a bad
  // reference keeps a truncated archive from passing as intact.
  return symbols_.codeError() || reader.overran() ? kBadReference : kOk;
}

// A block's first token has no byte before it: every slot is still empty, so only a
// literal can stand here, and it is not recorded.
bool BlockDecoder::DecodeFirstToken() {
  const std::uint32_t symbol = symbols_.DecodeSymbol();
  if (symbol >= 512) {
    output_[0] = static_cast<std::uint8_t>(symbol - 512);
    produced_ = 1;
    return true;
  }
  // A new match still reads its length; either match refers to an empty slot.
  const std::int64_t length = symbol < 256 ? static_cast<std::int64_t>(symbols_.DecodeLength()) + 2 : 0;
  failure_ = length > blockSize_ ? kPastEnd : kBadReference;
  return false;
}

}  // namespace engine
