#include "history.h"

namespace qhpack {

History::History() : slots_(256 * kSlots, Slot{0, 0, 0}), firstPairs_(256 * kSlots, 0) {
  for (int c = 0; c < 256; ++c) {
    contextGeneration_[c] = 0;
    records_[c] = 0;
  }
}

void History::Reset() {
  ++generation_;
  if (generation_ == 0) {  // wrapped: make every stamp stale again
    for (auto& g : contextGeneration_) g = 0;
    generation_ = 1;
  }
}

void History::Touch(std::uint8_t c) {
  if (contextGeneration_[c] == generation_) return;
  // Slots beyond records_ count as empty, so the old contents need no clearing.
  contextGeneration_[c] = generation_;
  records_[c] = 0;
}

void History::Record(std::uint8_t c, std::int32_t position, std::int32_t length, std::uint32_t tag) {
  Touch(c);
  std::uint32_t ring = records_[c] & (kSlots - 1);
  slots_[c * kSlots + ring] = Slot{position, length, tag};
  firstPairs_[c * kSlots + ring] = static_cast<std::uint16_t>(tag);
  ++records_[c];
  // Only "filled or not" depends on the count once it reaches 256; keep it from wrapping.
  if (records_[c] == 2 * kSlots) records_[c] = kSlots;
}

std::int32_t History::RecordRepeat(std::uint8_t c, int s, std::int32_t position, std::uint32_t tag) {
  Touch(c);
  std::uint32_t ring = records_[c] & (kSlots - 1);
  std::uint32_t used = (ring + static_cast<std::uint32_t>(s)) & (kSlots - 1);
  Slot& usedSlot = slots_[c * kSlots + used];
  std::int32_t length = usedSlot.length;
  // The slot the record is about to overwrite holds the oldest entry once the ring is
  // full; it survives in the used slot's place. Before that it is empty and the used
  // entry stays where it is.
  if (records_[c] >= kSlots) {
    usedSlot = slots_[c * kSlots + ring];
    firstPairs_[c * kSlots + used] = firstPairs_[c * kSlots + ring];
  }
  Record(c, position, length, tag);
  return length;
}

}  // namespace qhpack
