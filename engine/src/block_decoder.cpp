#include "engine/block_decoder.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Copies `length` > 0 bytes in pieces of kPiece bytes, the last one possibly running
// past the end. With distance >= kPiece each piece is read wholly from bytes already
// written: it ends at or before the start of the piece being written.
template <int kPiece>
inline void CopyPieces(std::uint8_t* to, const std::uint8_t* from, std::int32_t length) {
  do {
    std::memcpy(to, from, kPiece);
    to += kPiece;
    from += kPiece;
    length -= kPiece;
  } while (length > 0);
}

// Copies `length` bytes from `from` to `to` = `from` + distance, ascending, distance >= 1.
// Where the two overlap the bytes just written are copied again, so a short pattern
// repeats. `room` is how many bytes may be written from `to` on (at least `length`):
// with 16 to spare, whole 16- or 8-byte pieces are written and the last one may run past
// the match into bytes of the block not yet decoded, which later tokens overwrite.
inline void CopyMatch(std::uint8_t* to, const std::uint8_t* from, std::int32_t length, std::int64_t room) {
  const std::int64_t distance = to - from;
  if (room >= length + 16) {
    if (distance >= 16) return CopyPieces<16>(to, from, length);
    if (distance >= 8) return CopyPieces<8>(to, from, length);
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
      slots_(static_cast<Slot*>(std::calloc(static_cast<std::size_t>(kContexts) * kSlotsPerContext, sizeof(Slot)))) {}

BlockDecoder::~BlockDecoder() = default;

void BlockDecoder::SetOutput(std::uint8_t* buffer, std::int32_t size) { SetOutput(buffer, size, size); }

void BlockDecoder::SetOutput(std::uint8_t* buffer, std::int32_t size, std::int32_t capacity) {
  if (slots_ && produced_ > 0) EmptyUsedSlots();
  output_ = buffer;
  blockSize_ = std::max<std::int32_t>(size, 0);
  capacity_ = std::clamp<std::int32_t>(capacity, 0, blockSize_);
  produced_ = 0;
  pendingLength_ = 0;
  std::memset(records_, 0, sizeof records_);
}

void BlockDecoder::GrowOutput(std::uint8_t* buffer, std::int32_t capacity) {
  output_ = buffer;
  capacity_ = std::clamp<std::int32_t>(capacity, capacity_, blockSize_);
}

void BlockDecoder::EmptyUsedSlots() {
  // A block of at most 65536 bytes has fewer tokens, so no count has wrapped. (A match
  // waiting for room is recorded but not yet counted in produced_.)
  const bool exact = produced_ + (pendingLength_ > 0 ? 1 : 0) <= 65536;
  // A small block records under few contexts: four counts at a time are passed over
  // while they are all 0.
  static_assert(kContexts % 4 == 0, "contexts go in fours");
  for (std::uint32_t first = 0; first < kContexts; first += 4) {
    std::uint64_t four;
    std::memcpy(&four, &records_[first], sizeof four);
    if (four == 0 && exact) continue;
    for (std::uint32_t c = first; c < first + 4; ++c) {
      Slot* const ring = &slots_[static_cast<std::size_t>(c) * kSlotsPerContext];
      const int records = records_[c];
      int filled = std::min(records, kSlotsPerContext);
      // Otherwise a count below 256 may have wrapped: the slot it points to is then
      // filled, as every slot of a full ring is.
      if (!exact && records < kSlotsPerContext && ring[records].source != 0) filled = kSlotsPerContext;
      Empty(ring, static_cast<std::size_t>(filled));
    }
  }
}

std::int32_t BlockDecoder::SlotSource(int s) const {
  if (!slots_ || produced_ == 0) return -1;
  const std::uint32_t c = output_[produced_ - 1];
  const Slot& slot = slots_[c * kSlotsPerContext + ((records_[c] + static_cast<std::uint32_t>(s)) & 0xFF)];
  return slot.source == 0 ? -1 : slot.source;
}

std::int32_t BlockDecoder::SlotLength(int s) const {
  if (!slots_ || produced_ == 0) return 0;
  const std::uint32_t c = output_[produced_ - 1];
  const Slot& slot = slots_[c * kSlotsPerContext + ((records_[c] + static_cast<std::uint32_t>(s)) & 0xFF)];
  return slot.length;
}

// Every token but a block's first is recorded under the byte before it, so from the
// second token on the context position is always produced - 1 and needs no variable of
// its own. The loop keeps the bit cursor and the output position in locals (see
// BitReader::Cursor), tops the cursor up when a token might not fit (see
// DecodeSymbolFilled for the bit budget) and writes its state back once at the end.
int BlockDecoder::DecodeUpTo(std::int64_t end) {
  if (!slots_) return kBadReference;
  const std::int64_t limit = std::min<std::int64_t>(end, blockSize_);
  if (produced_ >= limit) return Settle(kOk);
  if (pendingLength_ > 0 && !FinishPendingMatch()) return Settle(kNeedRoom);
  if (produced_ >= limit) return Settle(kOk);
  if (produced_ == 0) {
    if (capacity_ < 1) return kNeedRoom;
    if (!DecodeFirstToken()) return failure_;
  }
  BitReader& reader = symbols_.reader();
  BitReader::Cursor bits = reader.Take();
  std::uint8_t* const out = output_;
  std::uint8_t* op = out + produced_;               // the next byte to produce
  std::uint8_t* const stop = out + std::max<std::int64_t>(std::min<std::int64_t>(limit, capacity_), produced_);
  // Bytes may be written up to the capacity; for a block given its whole buffer that is
  // the block's end.
  const std::int64_t size = capacity_;
  int result = kOk;
  Slot* const slots = slots_.get();
  while (op < stop) {
    // 44 bits carry a token settled by table cells (11 + 12) and leave the window
    // whole for a search; fewer, and the cursor is topped up to 56 or more.
    if (bits.count < 44) reader.Fill(bits);
    const std::uint32_t symbol = symbols_.DecodeSymbolFilled(bits);
    const std::uint32_t c = op[-1];
    const std::uint32_t records = records_[c];
    const std::uint32_t ring = records & 0xFF;
    Slot* const context = &slots[static_cast<std::size_t>(c) * kSlotsPerContext];
    const std::int32_t begin = static_cast<std::int32_t>(op - out);
    if (symbol >= 512) {
      *op++ = static_cast<std::uint8_t>(symbol - 512);
      context[ring] = Slot{begin, 1};
      records_[c] = static_cast<std::uint16_t>(records + 1);
      continue;
    }
    // A match. An empty slot has source and length 0: a repeat match on one passes the
    // length check and fails the source check, as it must.
    std::int64_t length;
    std::int32_t source;
    if (symbol < 256) {
      length = static_cast<std::int64_t>(symbols_.DecodeLengthFilled(bits)) + 2;
      source = context[(ring + symbol) & 0xFF].source;
    } else {
      Slot& used = context[(ring + symbol - 256) & 0xFF];
      length = used.length;
      source = used.source;
      // A full ring: the oldest record moves into the used slot, and the record below
      // puts the used one at the newest position. (A ring that is not full has an
      // empty slot at its ring position, and both entries stay.)
      if (context[ring].source != 0) used = context[ring];
    }
    // The length check comes first, on the true sum. Past the capacity but within the
    // block, a match on a filled slot waits for room: recorded now, copied later.
    if (begin + length > size) [[unlikely]] {
      if (begin + length > blockSize_) {
        result = kPastEnd;
      } else if (source == 0) {
        result = kBadReference;
      } else {
        result = kNeedRoom;
        pendingSource_ = source;
        pendingLength_ = static_cast<std::int32_t>(length);
        context[ring] = Slot{begin, pendingLength_};
        records_[c] = static_cast<std::uint16_t>(records + 1);
      }
      break;
    }
    if (source == 0) [[unlikely]] {
      result = kBadReference;
      break;
    }
    CopyMatch(op, out + source, static_cast<std::int32_t>(length), size - begin);
    op += length;
    // The ring moves on only together with its record: EmptyUsedSlots relies on the
    // filled slots of a ring forming one run from slot 0.
    context[ring] = Slot{begin, static_cast<std::int32_t>(length)};
    records_[c] = static_cast<std::uint16_t>(records + 1);
  }
  // Back to at least 32 bits for the reader's own Window() and Consume().
  reader.Fill(bits);
  reader.Put(bits);
  produced_ = static_cast<std::int32_t>(op - out);
  // Stopped at the capacity short of the end asked for: the buffer is full.
  if (result == kOk && produced_ < limit) result = kNeedRoom;
  // A stream cut short decodes filler into plausible bytes; reporting it as a bad
  // reference keeps a truncated archive from passing as intact.
  return Settle(result);
}

bool BlockDecoder::FinishPendingMatch() {
  if (static_cast<std::int64_t>(produced_) + pendingLength_ > capacity_) return false;
  CopyMatch(output_ + produced_, output_ + pendingSource_, pendingLength_, capacity_ - produced_);
  produced_ += pendingLength_;
  pendingLength_ = 0;
  return true;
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
