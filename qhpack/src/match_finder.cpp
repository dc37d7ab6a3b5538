#include "match_finder.h"

#include <cstring>

namespace qhpack {
namespace {

// Length of the common run of data[source...] and data[position...], at most `limit`.
// source < position, so the run may overlap the bytes it produces, exactly as the reader's
// byte-by-byte copy repeats a short pattern. Compares 8 bytes at a time while it can.
inline std::int32_t CommonLength(const std::uint8_t* data, std::int32_t source, std::int32_t position,
                                 std::int32_t limit) {
  std::int32_t n = 0;
  while (limit - n >= 8) {
    std::uint64_t a, b;
    std::memcpy(&a, data + source + n, 8);
    std::memcpy(&b, data + position + n, 8);
    if (a != b) break;
    n += 8;
  }
  while (n < limit && data[source + n] == data[position + n]) ++n;
  return n;
}

// The next 4 bytes from `position` as one little-endian word, zero bytes past the end; a
// slot keeps this word of its source so most candidates are judged without touching data.
inline std::uint32_t Prefix(const std::uint8_t* data, std::int32_t position, std::int32_t size) {
  std::uint32_t word = 0;
  const std::int32_t n = size - position < 4 ? size - position : 4;
  for (std::int32_t i = 0; i < n; ++i) word |= static_cast<std::uint32_t>(data[position + i]) << (8 * i);
  return word;
}

}  // namespace

void TokenizeBlock(const std::uint8_t* data, std::int32_t size, bool literalsOnly, History& history,
                   TokenList& tokens) {
  history.Reset();
  if (size <= 0) return;
  // The first token has no byte before it: a literal, never recorded.
  tokens.AddLiteral(data[0]);
  std::int32_t position = 1;
  while (position < size) {
    const std::uint8_t context = data[position - 1];
    const std::int32_t limit = size - position;
    const int filled = literalsOnly ? 0 : history.Filled(context);

    std::int32_t bestNew = 0, bestRepeat = 0;
    int newSlot = 0, repeatSlot = 0;
    const std::uint32_t here = Prefix(data, position, size);
    const History::Slot* slots = filled ? history.Slots(context) : nullptr;
    const std::uint32_t ring = filled ? history.Ring(context) : 0;
    // Most recent slot first, and only a strictly longer run replaces the best, so equal
    // runs go to the newest slot: the higher slots then come up more often and code shorter.
    for (int s = History::kSlots - 1; s >= History::kSlots - filled; --s) {
      const History::Slot& slot = slots[(ring + static_cast<std::uint32_t>(s)) & (History::kSlots - 1)];
      const std::uint32_t differ = slot.tag ^ here;
      if (differ & 0xFF) continue;  // not even the first byte
      std::int32_t run;
      if (differ != 0) {
        // Fewer than 4 equal bytes: the lowest differing byte ends the run.
        run = static_cast<std::int32_t>(__builtin_ctz(differ) / 8);
        if (run > limit) run = limit;
      } else if (limit <= 4) {
        run = limit;
      } else {
        // Skip the full comparison where it can improve neither choice: a run must pass
        // bestNew to win as a new match, so the byte at bestNew must agree; only a slot
        // whose recorded length beats bestRepeat can still win as a repeat.
        if (slot.length <= bestRepeat && bestNew >= 4 && bestNew < limit &&
            data[slot.source + bestNew] != data[position + bestNew])
          continue;
        run = 4 + CommonLength(data, slot.source + 4, position + 4, limit - 4);
      }
      if (run > bestNew) {
        bestNew = run;
        newSlot = s;
      }
      if (slot.length <= run && slot.length > bestRepeat) {
        bestRepeat = slot.length;
        repeatSlot = s;
      }
      if (bestNew == limit && bestRepeat == limit) break;  // nothing can do better
    }

    if (bestRepeat >= kMinMatch && bestRepeat >= bestNew) {
      tokens.AddRepeat(repeatSlot);
      history.RecordRepeat(context, repeatSlot, position, here);
      position += bestRepeat;
    } else if (bestNew >= kMinMatch) {
      tokens.AddNewMatch(newSlot, static_cast<std::uint32_t>(bestNew));
      history.Record(context, position, bestNew, here);
      position += bestNew;
    } else {
      tokens.AddLiteral(data[position]);
      history.Record(context, position, 1, here);
      position += 1;
    }
  }
}

}  // namespace qhpack
