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

constexpr std::int32_t kLazyBelow = 32;

struct Candidates {
  std::int32_t bestNew = 0, bestRepeat = 0;  // longest run; longest usable recorded length
  int newSlot = 0, repeatSlot = 0;           // their relative slots
};

// Examines every slot of the context at `position` (the byte before it).
Candidates Search(const std::uint8_t* data, std::int32_t size, std::int32_t position, const History& history,
                  std::uint32_t here) {
  const std::uint8_t context = data[position - 1];
  const std::int32_t limit = size - position;
  const int filled = history.Filled(context);
  std::int32_t bestNew = 0, bestRepeat = 0;
  int newSlot = 0, repeatSlot = 0;
  if (filled > 0) {
    const History::Slot* slots = history.Slots(context);
    const std::uint32_t ring = history.Ring(context);
    // One bit per physical slot whose source starts with this position's byte: a plain
    // byte comparison over 256 bytes that the compiler vectorises, instead of 256 visits.
    const std::uint8_t* firstBytes = history.FirstBytes(context);
    const auto wanted = static_cast<std::uint8_t>(here);
    std::uint64_t mask[4];
    for (int w = 0; w < 4; ++w) {
      std::uint64_t m = 0;
      for (int i = 0; i < 64; ++i) m |= static_cast<std::uint64_t>(firstBytes[w * 64 + i] == wanted) << i;
      mask[w] = m;
    }
    // Before the ring wraps only physical slots 0 ... filled - 1 hold records.
    for (int w = 0; w < 4; ++w) {
      const int from = filled - w * 64;
      if (from <= 0) mask[w] = 0;
      else if (from < 64) mask[w] &= (std::uint64_t{1} << from) - 1;
    }

    // Returns true when nothing can do better than what was found.
    auto consider = [&](int physical) {
      const History::Slot& slot = slots[physical];
      const int s = static_cast<int>((static_cast<std::uint32_t>(physical) - ring) & (History::kSlots - 1));
      const std::uint32_t differ = slot.tag ^ here;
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
          return false;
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
      return bestNew == limit && bestRepeat == limit;
    };
    // Physical slots from..to - 1, highest first.
    auto visit = [&](int from, int to) {
      for (int w = (to - 1) >> 6; w >= 0 && w >= (from >> 6); --w) {
        const int base = w * 64;
        std::uint64_t m = mask[w];
        if (to - base < 64) m &= (std::uint64_t{1} << (to - base)) - 1;
        if (from > base) m &= ~((std::uint64_t{1} << (from - base)) - 1);
        while (m) {
          const int bit = 63 - __builtin_clzll(m);
          m &= ~(std::uint64_t{1} << bit);
          if (consider(base + bit)) return true;
        }
      }
      return false;
    };
    // Most recent slot first (relative 255 is physical ring - 1), and only a strictly
    // longer run replaces the best, so equal runs go to the newest slot: the higher slots
    // then come up more often and code shorter.
    if (!visit(0, static_cast<int>(ring))) visit(static_cast<int>(ring), History::kSlots);
  }

  return Candidates{bestNew, bestRepeat, newSlot, repeatSlot};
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
    const std::uint32_t here = Prefix(data, position, size);
    Candidates best;
    if (!literalsOnly) best = Search(data, size, position, history, here);

    bool useRepeat = best.bestRepeat >= kMinMatch && best.bestRepeat >= best.bestNew;
    bool useNew = !useRepeat && best.bestNew >= kMinMatch;
    // One step of lazy matching: a short new match gives way to a literal when the next
    // position has a clearly longer match. The next position is judged against the
    // history as it stands now; the token there is searched afresh anyway.
    if (useNew && best.bestNew < kLazyBelow && position + 1 < size) {
      const Candidates next = Search(data, size, position + 1, history, Prefix(data, position + 1, size));
      const std::int32_t nextBest = next.bestNew > next.bestRepeat ? next.bestNew : next.bestRepeat;
      if (nextBest > best.bestNew + 1) useNew = false;
    }

    if (useRepeat) {
      tokens.AddRepeat(best.repeatSlot);
      history.RecordRepeat(context, best.repeatSlot, position, here);
      position += best.bestRepeat;
    } else if (useNew) {
      tokens.AddNewMatch(best.newSlot, static_cast<std::uint32_t>(best.bestNew));
      history.Record(context, position, best.bestNew, here);
      position += best.bestNew;
    } else {
      tokens.AddLiteral(data[position]);
      history.Record(context, position, 1, here);
      position += 1;
    }
  }
}

}  // namespace qhpack
