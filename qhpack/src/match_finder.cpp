#include "match_finder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    if (a != b) return n + static_cast<std::int32_t>(__builtin_ctzll(a ^ b) / 8);
    n += 8;
  }
  while (n < limit && data[source + n] == data[position + n]) ++n;
  return n;
}

// The next 4 bytes from `position` as one little-endian word, zero bytes past the end; a
// slot keeps this word of its source so most candidates are judged without touching data.
inline std::uint32_t Prefix(const std::uint8_t* data, std::int32_t position, std::int32_t size) {
  if (size - position >= 4) {
    std::uint32_t word;
    std::memcpy(&word, data + position, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    word = __builtin_bswap32(word);
#endif
    return word;
  }
  std::uint32_t word = 0;
  for (std::int32_t i = 0; position + i < size; ++i) word |= static_cast<std::uint32_t>(data[position + i]) << (8 * i);
  return word;
}

// One bit per physical slot of the context whose source starts with the same two bytes
// as this position: a minimum match needs both, so no other slot can give a token.
inline void PairMask(const std::uint16_t* pairs, std::uint16_t wanted, std::uint64_t mask[4]) {
#if defined(__SSE2__)
  // 16 slots per step: two compares of 8 pairs, packed to 16 bytes, one bit each.
  const __m128i want = _mm_set1_epi16(static_cast<short>(wanted));
  for (int w = 0; w < 4; ++w) {
    std::uint64_t m = 0;
    for (int k = 0; k < 4; ++k) {
      const std::uint16_t* p = pairs + w * 64 + k * 16;
      const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), want);
      const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), want);
      m |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << (k * 16);
    }
    mask[w] = m;
  }
#else
  for (int w = 0; w < 4; ++w) {
    std::uint64_t m = 0;
    for (int i = 0; i < 64; ++i) m |= static_cast<std::uint64_t>(pairs[w * 64 + i] == wanted) << i;
    mask[w] = m;
  }
#endif
}

struct Candidates {
  std::int32_t bestNew = 0, bestRepeat = 0;  // longest run; longest usable recorded length
  int newSlot = 0, repeatSlot = 0;           // their relative slots
};

// Examines the slots of the context at `position` (the byte before it) whose source
// starts with the same two bytes, newest first, at most `depth` of them.
Candidates Search(const std::uint8_t* data, std::int32_t size, std::int32_t position, const History& history,
                  std::uint32_t here, const LevelParameters& level) {
  Candidates found;
  const std::uint8_t context = data[position - 1];
  const std::int32_t limit = size - position;
  const int filled = history.Filled(context);
  if (filled == 0 || limit < kMinMatch) return found;

  std::uint64_t mask[4];
  PairMask(history.FirstPairs(context), static_cast<std::uint16_t>(here), mask);
  // Before the ring wraps only physical slots 0 ... filled - 1 hold records.
  for (int w = 0; w < 4; ++w) {
    const int from = filled - w * 64;
    if (from <= 0) mask[w] = 0;
    else if (from < 64) mask[w] &= (std::uint64_t{1} << from) - 1;
  }

  const History::Slot* slots = history.Slots(context);
  const std::uint32_t ring = history.Ring(context);
  std::int32_t bestNew = 0, bestRepeat = 0;
  int newSlot = 0, repeatSlot = 0;
  int budget = level.depth;

  // Returns true when the search should end.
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
        return --budget <= 0;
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
    return --budget <= 0 || bestNew >= level.enough || (bestNew == limit && bestRepeat == limit);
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

  found.bestNew = bestNew;
  found.bestRepeat = bestRepeat;
  found.newSlot = newSlot;
  found.repeatSlot = repeatSlot;
  return found;
}

}  // namespace

void TokenizeBlock(const std::uint8_t* data, std::int32_t size, const LevelParameters& level, bool literalsOnly,
                   History& history, TokenBytes& tokens, SymbolCounts& counts) {
  history.Reset();
  tokens.EndRun();
  if (size <= 0) return;
  // The first token has no byte before it: a literal, never recorded.
  tokens.AddLiteral(data[0], counts);
  std::int32_t position = 1;
  while (position < size) {
    const std::uint8_t context = data[position - 1];
    const std::uint32_t here = Prefix(data, position, size);
    Candidates best;
    if (!literalsOnly) best = Search(data, size, position, history, here, level);

    const bool useRepeat = best.bestRepeat >= kMinMatch && best.bestRepeat >= best.bestNew;
    bool useNew = !useRepeat && best.bestNew >= kMinMatch;
    // One step of lazy matching: a short new match gives way to a literal when the next
    // position has a longer match. The next position is judged against the history as it
    // stands now; the token there is searched afresh anyway.
    if (useNew && best.bestNew < level.lazyBelow && position + 1 < size) {
      const Candidates next = Search(data, size, position + 1, history, Prefix(data, position + 1, size), level);
      const std::int32_t nextBest = next.bestNew > next.bestRepeat ? next.bestNew : next.bestRepeat;
      if (nextBest > best.bestNew) useNew = false;
    }

    if (useRepeat) {
      tokens.AddRepeat(best.repeatSlot, counts);
      history.RecordRepeat(context, best.repeatSlot, position, here);
      position += best.bestRepeat;
    } else if (useNew) {
      tokens.AddNewMatch(best.newSlot, static_cast<std::uint32_t>(best.bestNew), counts);
      history.Record(context, position, best.bestNew, here);
      position += best.bestNew;
    } else {
      tokens.AddLiteral(data[position], counts);
      history.Record(context, position, 1, here);
      position += 1;
    }
  }
}

}  // namespace qhpack
