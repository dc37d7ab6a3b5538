// The reader's match history, kept by the writer in step with it.
//
// For every context byte c there is a ring of 256 slots; each slot holds the block position
// where a token began (one that followed a byte c) and that token's length. Relative slot s
// of context c is the physical slot (ring position + s) mod 256, so relative slot 255 is the
// most recent record. Every token except a block's first is recorded under the byte before
// it; a repeat match first moves the oldest record into the slot it used. The writer may
// only emit tokens that this model decodes to the intended bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace qhpack {

class History {
 public:
  static constexpr int kSlots = 256;

  struct Slot {
    std::int32_t source;  // 0 = empty: recorded sources are always 1 or more
    std::int32_t length;
    std::uint32_t tag;    // the match finder's: the first bytes at source; moves with the slot
  };

  History();

  // A new block: every slot empty, every ring at 0. Costs 256 stores; the slot arrays are
  // cleared lazily per context, since blocks can be as small as a few bytes.
  void Reset();

  // Number of filled slots of context c: relative slots 256 - Filled(c) ... 255 are filled.
  int Filled(std::uint8_t c) const;
  // Relative slot s (0 ... 255) of context c; source 0 when empty.
  Slot At(std::uint8_t c, int s) const;

  // The 256 physical slots of context c and the physical slot of relative slot 0, for
  // scans: relative slot s is physical (Ring(c) + s) mod 256. Only valid while Filled(c) > 0.
  const Slot* Slots(std::uint8_t c) const { return &slots_[c * kSlots]; }
  std::uint32_t Ring(std::uint8_t c) const { return records_[c] & (kSlots - 1); }
  // The low 16 bits of every physical slot's tag (the first two bytes at its source),
  // packed for a fast scan.
  const std::uint16_t* FirstPairs(std::uint8_t c) const { return &firstPairs_[c * kSlots]; }

  // A literal or a new match of `length` bytes that began at `position` after byte c.
  void Record(std::uint8_t c, std::int32_t position, std::int32_t length, std::uint32_t tag = 0);
  // A repeat match on relative slot s (which must be filled) at `position` after byte c:
  // the shuffle of the used slot, then the record. Returns the length it copies.
  std::int32_t RecordRepeat(std::uint8_t c, int s, std::int32_t position, std::uint32_t tag = 0);

 private:
  void Touch(std::uint8_t c);

  std::uint32_t generation_ = 1;
  std::uint32_t contextGeneration_[256];
  std::uint32_t records_[256];         // records made in this block; ring position = low 8 bits
  std::vector<Slot> slots_;            // 256 contexts x 256 slots
  std::vector<std::uint16_t> firstPairs_;  // low 16 bits of each slot's tag, same index
};

inline int History::Filled(std::uint8_t c) const {
  if (contextGeneration_[c] != generation_) return 0;
  return records_[c] >= kSlots ? kSlots : static_cast<int>(records_[c]);
}

inline History::Slot History::At(std::uint8_t c, int s) const {
  if (contextGeneration_[c] != generation_) return Slot{0, 0, 0};
  std::uint32_t physical = (records_[c] + static_cast<std::uint32_t>(s)) & (kSlots - 1);
  if (records_[c] < kSlots && physical >= records_[c]) return Slot{0, 0, 0};
  return slots_[c * kSlots + physical];
}

}  // namespace qhpack
