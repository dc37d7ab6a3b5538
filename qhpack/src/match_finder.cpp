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
    const std::uint8_t first = data[position];
    // Most recent slot first, and only a strictly longer run replaces the best, so equal
    // runs go to the newest slot: the higher slots then come up more often and code shorter.
    for (int s = History::kSlots - 1; s >= History::kSlots - filled; --s) {
      const History::Slot slot = history.At(context, s);
      if (data[slot.source] != first) continue;
      const std::int32_t run = CommonLength(data, slot.source, position, limit);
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
      history.RecordRepeat(context, repeatSlot, position);
      position += bestRepeat;
    } else if (bestNew >= kMinMatch) {
      tokens.AddNewMatch(newSlot, static_cast<std::uint32_t>(bestNew));
      history.Record(context, position, bestNew);
      position += bestNew;
    } else {
      tokens.AddLiteral(first);
      history.Record(context, position, 1);
      position += 1;
    }
  }
}

}  // namespace qhpack
