// The writer's building blocks: bit order, the history mirror, code lengths, password key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "bit_writer.h"
#include "code_lengths.h"
#include "history.h"

namespace qhpack {
namespace {

// Each case lists (value, bit count) pairs; the bits go out most significant first and are padded
// with zeros to a whole byte: 1, 00, 01 gives 10001 plus 000, which is 0x88.
TEST(BitWriter, PacksMostSignificantBitFirstAndPadsWithZeros) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, int>> puts;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"1, 00, 01 then padding", {{1, 1}, {0, 2}, {1, 2}}, {0x88}},
      {"only the low bits of the value count", {{0xFFFFFFF5u, 4}, {0, 4}}, {0x50}},
      {"a 5-bit field across a byte edge", {{0, 5}, {0x1F, 5}}, {0x07, 0xC0}},
      {"32 bits after 3", {{5, 3}, {0x89ABCDEFu, 32}}, {0xB1, 0x35, 0x79, 0xBD, 0xE0}},
      {"count 0 writes nothing", {{1, 0}, {0xFF, 8}}, {0xFF}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out;
    BitWriter bits(out);
    std::uint64_t expectedCount = 0;
    for (auto [value, count] : c.puts) {
      bits.Put(value, count);
      expectedCount += static_cast<std::uint64_t>(count);
    }
    // BitCount counts every bit put, including those still waiting in a partial byte before Flush.
    EXPECT_EQ(bits.BitCount(), expectedCount) << c.what;
    bits.Flush();
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

// --- history ---------------------------------------------------------------------------

TEST(History, RecordsGoToTheNewestRelativeSlotPerContext) {
  History h;
  h.Reset();
  EXPECT_EQ(h.Filled('a'), 0);
  h.Record('a', 1, 1);
  h.Record('a', 2, 5);
  h.Record('b', 7, 3);
  EXPECT_EQ(h.Filled('a'), 2);
  EXPECT_EQ(h.Filled('b'), 1);
  // The newest record of a context sits at relative slot 255 and the one before it at 254;
  // unfilled slots read as source 0.
  EXPECT_EQ(h.At('a', 255).source, 2);
  EXPECT_EQ(h.At('a', 255).length, 5);
  EXPECT_EQ(h.At('a', 254).source, 1);
  EXPECT_EQ(h.At('a', 253).source, 0) << "not yet filled";
  EXPECT_EQ(h.At('b', 255).source, 7);
  h.Reset();
  EXPECT_EQ(h.Filled('a'), 0) << "a new block starts empty";
  EXPECT_EQ(h.At('a', 255).source, 0);
}

TEST(History, RepeatBeforeTheRingWrapsKeepsTheUsedEntryAndAddsACopy) {
  History h;
  h.Reset();
  h.Record('x', 1, 4);
  h.Record('x', 5, 2);
  h.Record('x', 7, 1);
  // Relative 253 is the first record (source 1, length 4).
  EXPECT_EQ(h.RecordRepeat('x', 253, 20), 4);
  // RecordRepeat returns the used entry's length and adds a copy as the newest record. The count
  // grows from 3 to 4 and every older record shifts down by one, so the used entry (source 1)
  // moves from 253 to 252.
  EXPECT_EQ(h.Filled('x'), 4);
  EXPECT_EQ(h.At('x', 255).source, 20);
  EXPECT_EQ(h.At('x', 255).length, 4);
  EXPECT_EQ(h.At('x', 252).source, 1) << "the used entry stays where it was";
  EXPECT_EQ(h.At('x', 252).length, 4);
  EXPECT_EQ(h.At('x', 253).source, 5);
  EXPECT_EQ(h.At('x', 254).source, 7);
}

TEST(History, RepeatOnAFullRingMovesTheOldestIntoTheUsedSlot) {
  History h;
  h.Reset();
  // 300 records overflow the 256-slot ring and records 1 to 44 drop out, so relative s holds
  // record 45 + s, and relative 100 holds 145.
  for (int i = 1; i <= 300; ++i) h.Record('q', i, i % 7 + 1);
  // 300 records: relative 0 holds record 45 (the oldest still held), 255 record 300.
  EXPECT_EQ(h.Filled('q'), 256);
  EXPECT_EQ(h.At('q', 0).source, 45);
  EXPECT_EQ(h.At('q', 255).source, 300);
  const std::int32_t usedLength = h.At('q', 100).length;
  const std::int32_t usedSource = h.At('q', 100).source;
  EXPECT_EQ(usedSource, 145);
  // The ring is full, so nothing is added. The used slot takes the oldest record (45) and the new
  // record becomes 255; every slot shifts down by one, so the used slot is now relative 99.
  EXPECT_EQ(h.RecordRepeat('q', 100, 1000), usedLength);
  EXPECT_EQ(h.At('q', 255).source, 1000);
  EXPECT_EQ(h.At('q', 255).length, usedLength);
  // The oldest (45) survived in the used slot, which is now relative 99 after the ring moved.
  EXPECT_EQ(h.At('q', 99).source, 45);
  // Only the used entry left its place: the sources are 45 ... 300 without 145, plus 1000.
  std::vector<std::int32_t> sources;
  // Only the set of held sources follows from the rule, so they are gathered and sorted before
  // comparing.
  for (int s = 0; s < 256; ++s) sources.push_back(h.At('q', s).source);
  std::sort(sources.begin(), sources.end());
  std::vector<std::int32_t> expected;
  for (int i = 45; i <= 300; ++i)
    if (i != 145) expected.push_back(i);
  expected.push_back(1000);
  EXPECT_EQ(sources, expected);
}

}  // namespace
}  // namespace qhpack

namespace qhpack {
namespace {

// --- code lengths ------------------------------------------------------------------------

std::uint64_t Cost(const std::vector<std::uint64_t>& f, const std::vector<std::uint8_t>& l) {
  // Total coded bits: each symbol's frequency times its code length.
  std::uint64_t cost = 0;
  for (std::size_t i = 0; i < f.size(); ++i) cost += f[i] * l[i];
  return cost;
}

// Plain Huffman cost (no limit): the sum of all merged weights.
std::uint64_t HuffmanCost(const std::vector<std::uint64_t>& f) {
  // Min-heap of weights. Each merge adds both weights to the cost, because every symbol under the
  // new node gets one bit longer.
  std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> q(f.begin(), f.end());
  std::uint64_t cost = 0;
  while (q.size() > 1) {
    std::uint64_t a = q.top();
    q.pop();
    std::uint64_t b = q.top();
    q.pop();
    cost += a + b;
    q.push(a + b);
  }
  return cost;
}

// The best cost over every length vector within the limit whose Kraft sum is at most 1.
std::uint64_t BruteForceCost(const std::vector<std::uint64_t>& f, int limit) {
  std::vector<std::uint8_t> l(f.size(), 1);
  std::uint64_t best = ~std::uint64_t{0};
  // Tries every length from 1 to limit for each symbol, keeping the Kraft sum in units of
  // 2^-limit; a length of len adds 2^(limit-len).
  std::function<void(std::size_t, std::uint64_t)> walk = [&](std::size_t i, std::uint64_t used) {
    // The sum only grows along a branch, so once it passes 2^limit no completion can fit and the
    // branch stops.
    if (used > (std::uint64_t{1} << limit)) return;
    if (i == f.size()) {
      best = std::min(best, Cost(f, l));
      return;
    }
    for (int len = 1; len <= limit; ++len) {
      l[i] = static_cast<std::uint8_t>(len);
      walk(i + 1, used + (std::uint64_t{1} << (limit - len)));
    }
  };
  walk(0, 0);
  return best;
}

void ExpectCompleteWithin(const std::vector<std::uint8_t>& l, int limit, const std::string& what) {
  std::uint64_t kraft = 0;  // in units of 2^-limit
  for (std::uint8_t len : l) {
    ASSERT_GE(len, 1) << what;
    ASSERT_LE(len, limit) << what;
    kraft += std::uint64_t{1} << (limit - len);
  }
  // The sum must equal 2^limit, not merely stay under it: the lengths must fill the code space,
  // leaving no bit pattern unused.
  EXPECT_EQ(kraft, std::uint64_t{1} << limit) << what << ": not a complete set";
}

TEST(CodeLengths, CompleteAndOptimalWithinTheLimit) {
  // A fixed seed makes a failing round repeat on every run.
  std::mt19937 rng(20261215);
  for (int round = 0; round < 300; ++round) {
    const std::size_t n = 2 + rng() % 6;
    const int limit = 3 + static_cast<int>(rng() % 3);
    if (n > (std::size_t{1} << limit)) continue;
    std::vector<std::uint64_t> f(n);
    // Roughly a quarter of the frequencies are zero, so unused symbols must still get a length
    // within the limit.
    for (auto& x : f) x = rng() % 4 == 0 ? 0 : rng() % 1000;
    const auto l = LimitedCodeLengths(f, limit);
    const std::string what = "round " + std::to_string(round);
    ExpectCompleteWithin(l, limit, what);
    // Only costs are compared, since several length vectors can tie for the best.
    EXPECT_EQ(Cost(f, l), BruteForceCost(f, limit)) << what;
  }
}

TEST(CodeLengths, LargeAlphabetsMatchHuffmanWhenTheLimitDoesNotBind) {
  std::mt19937 rng(7);
  // 128 and 768 are the alphabet sizes of the length table and the token table written in the
  // archives.
  for (std::size_t n : {128u, 768u}) {
    std::vector<std::uint64_t> f(n);
    // With every weight between 1 and 5000 the tree stays shallow, so the limited lengths must
    // cost exactly as much as plain Huffman.
    for (auto& x : f) x = 1 + rng() % 5000;
    const auto l = LimitedCodeLengths(f, kLongestWrittenCode);
    ExpectCompleteWithin(l, kLongestWrittenCode, "n=" + std::to_string(n));
    EXPECT_EQ(Cost(f, l), HuffmanCost(f));
  }
}

TEST(CodeLengths, TheLimitHoldsForSkewedFrequenciesAndUnusedSymbols) {
  // Fibonacci frequencies would make an unlimited code 40 levels deep.
  std::vector<std::uint64_t> f(768, 0);
  // Symbols 300 to 339 get the frequencies 1, 1, 2, 3, 5 and so on; the other 728 symbols stay at
  // zero.
  std::uint64_t a = 1, b = 1;
  for (int i = 0; i < 40; ++i) {
    f[static_cast<std::size_t>(300 + i)] = a;
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  for (int limit : {10, 20, 31}) {
    const auto l = LimitedCodeLengths(f, limit);
    ExpectCompleteWithin(l, limit, "limit " + std::to_string(limit));
    // The longest code reaches the limit exactly, so the limit really binds for each of 10, 20 and
    // 31.
    EXPECT_EQ(*std::max_element(l.begin(), l.end()), limit);
  }
}

TEST(CodeLengths, UnusedSymbolsShareTheRestEvenlyLowerNumbersLonger) {
  // Used: symbol 512 eight times, 609 twice, 513 once: the one best choice is 1, 2, 3 bits.
  // The other 765 fill the remaining eighth of the code space as evenly as possible.
  std::vector<std::uint64_t> f(768, 0);
  f[512] = 8;
  f[609] = 2;
  f[513] = 1;
  // With 8, 2 and 1 the used symbols take 1, 2 and 3 bits, which leaves an eighth of the code
  // space for the 765 unused ones.
  const auto l = LimitedCodeLengths(f, 20);
  EXPECT_EQ(l[512], 1);
  EXPECT_EQ(l[609], 2);
  EXPECT_EQ(l[513], 3);
  // Starts above any length so that the first unused symbol passes the non-increasing check.
  int previous = 99;
  for (std::size_t s = 0; s < 768; ++s) {
    if (f[s] != 0) continue;
    EXPECT_TRUE(l[s] == 12 || l[s] == 13) << s;
    // Lengths must not grow as symbol numbers rise: the 13-bit codes come first, then the 12-bit
    // ones.
    EXPECT_LE(l[s], previous) << "lower numbers get the longer codes, at " << s;
    previous = l[s];
  }
}

}  // namespace
}  // namespace qhpack
