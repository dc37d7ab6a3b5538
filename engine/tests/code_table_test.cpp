// Codes that Build gives for transmitted lengths. Expected codes are worked out by hand
// from the joining procedure (sorted nodes, last two joined, weight minus one,
// re-inserted after the last strictly smaller weight).
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/code_table.h"
#include "test_support.h"

namespace {

using enginetest::CodeText;

// Builds a table sized to the weight list and renders each symbol's code as text of its own
// length, so a case can be compared against hand-written bit strings.
std::vector<std::string> BuildCodes(const std::vector<std::uint32_t>& weights) {
  engine::CodeTable table(static_cast<int>(weights.size()));
  table.Build(weights.data());
  std::vector<std::string> out;
  for (std::size_t s = 0; s < weights.size(); ++s) out.push_back(CodeText(table.codes[s], table.lengths[s]));
  return out;
}

struct HandCase {
  const char* name;
  std::vector<std::uint32_t> weights;
  std::vector<std::string> codes;
};

// Trace of {1, 2, 2}: the nodes sort to s0(1), s1(2), s2(2). Joining s1 and s2 gives them 0 and 1
// and leaves weight 1, which moves in front of s0. The last join then prefixes 0 to that group and
// 1 to s0, giving "1", "00", "01".
TEST(CodeTableBuild, HandDerivedCodes) {
  const std::vector<HandCase> cases = {
      {"lengths 1 2 2", {1, 2, 2}, {"1", "00", "01"}},
      {"four lengths of 2", {2, 2, 2, 2}, {"00", "01", "10", "11"}},
      {"complete 3 3 2 2 2, longest first", {3, 3, 2, 2, 2}, {"000", "001", "01", "10", "11"}},
      {"complete with equal lengths out of symbol order", {2, 1, 2}, {"00", "1", "01"}},
      {"all zero gives a chain", {0, 0, 0, 0, 0}, {"0", "10", "110", "1110", "1111"}},
      {"oversubscribed 1 1 1", {1, 1, 1}, {"1", "00", "01"}},
      {"undersubscribed 3 3", {3, 3}, {"0", "1"}},
      {"incomplete 1 5 5 5", {1, 5, 5, 5}, {"0", "11", "100", "101"}},
      {"zero among others wraps to the largest weight", {0, 1, 1}, {"1", "00", "01"}},
  };
  for (const HandCase& c : cases) {
    EXPECT_EQ(BuildCodes(c.weights), c.codes) << c.name;
  }
}

// The canonical code that puts the longest codes first, computed independently of the
// joining procedure.
std::vector<std::string> CanonicalLongestFirst(const std::vector<std::uint32_t>& lengths) {
  // Sorting indices by length, longest first and stable, fixes the order in which codes are handed
  // out; equal lengths keep symbol order. The list must not be empty, since lengths[order[0]] is
  // read.
  std::vector<int> order(lengths.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lengths[a] > lengths[b]; });
  std::vector<std::string> codes(lengths.size());
  std::uint64_t code = 0;
  std::uint32_t previous = lengths[order[0]];
  bool first = true;
  for (int s : order) {
    // Each code is one more than the last, shifted right by how much shorter it is. The sort makes
    // the difference non-negative. For {3, 3, 2, 2, 2} this gives 000, 001, (1+1)>>1=01, 10, 11.
    if (!first) code = (code + 1) >> (previous - lengths[s]);
    first = false;
    previous = lengths[s];
    std::string text;
    for (int i = static_cast<int>(lengths[s]) - 1; i >= 0; --i) text += ((code >> i) & 1u) ? '1' : '0';
    codes[s] = text;
  }
  return codes;
}

// Random complete length sets (from random full binary trees, depth at most 31).
TEST(CodeTableBuild, CompleteSetsGiveTheirLengthsAsCanonicalCodes) {
  std::mt19937 random(12345);
  for (int round = 0; round < 200; ++round) {
    const int symbols = std::uniform_int_distribution<int>(2, round % 4 == 0 ? 768 : 40)(random);
    // Starts from one leaf of depth 0. Replacing a leaf by two one deeper keeps the set complete,
    // and capping depth at 31 keeps every length within a 32-bit code.
    std::vector<std::uint32_t> lengths = {0};  // split leaves until there are enough
    while (static_cast<int>(lengths.size()) < symbols) {
      std::vector<int> splittable;
      for (std::size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i] < 31) splittable.push_back(static_cast<int>(i));
      const int pick = splittable[std::uniform_int_distribution<std::size_t>(0, splittable.size() - 1)(random)];
      const std::uint32_t depth = lengths[pick] + 1;
      lengths[pick] = depth;
      lengths.push_back(depth);
    }
    std::shuffle(lengths.begin(), lengths.end(), random);
    engine::CodeTable table(symbols);
    table.Build(lengths.data());
    // On a complete set, Build must give back the input lengths unchanged, and its codes must
    // match the independent canonical construction.
    ASSERT_EQ(std::vector<std::uint32_t>(table.lengths.begin(), table.lengths.end()), lengths) << "round " << round;
    ASSERT_EQ(BuildCodes(lengths), CanonicalLongestFirst(lengths)) << "round " << round;
  }
}

TEST(CodeTableBuild, AllZeroTokenTableGivesLongCodesKeptToTheirFirst32Bits) {
  std::vector<std::uint32_t> zeros(768, 0);
  engine::CodeTable table(768);
  table.Build(zeros.data());
  for (int k = 0; k < 767; ++k) {
    ASSERT_EQ(table.lengths[k], k + 1) << k;
    // k ones then a zero, of which the first 32 bits are kept.
    const std::uint32_t expected = k >= 32 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(~0ull << (32 - k));
    ASSERT_EQ(table.codes[k], expected) << k;
  }
  // The last symbol shares the longest length with the one before it. Both are all ones in their
  // first 32 bits.
  EXPECT_EQ(table.lengths[767], 767);
  EXPECT_EQ(table.codes[767], 0xFFFFFFFFu);
}

// The first build gives symbol 3 the length 4 ("1110"). Its code and symbol 0's length must come
// only from the second weights.
TEST(CodeTableBuild, RebuildingResetsEarlierCodes) {
  engine::CodeTable table(4);
  const std::uint32_t first[] = {0, 0, 0, 0};
  const std::uint32_t second[] = {2, 2, 2, 2};
  table.Build(first);
  table.Build(second);
  EXPECT_EQ(CodeText(table.codes[3], table.lengths[3]), "11");
  EXPECT_EQ(table.lengths[0], 2);
}

TEST(CodeTableBuild, TopBitsComparisonTakesTheShiftModulo32) {
  struct Case { std::uint32_t a, b; unsigned length; bool equal; };
  // A length above 32 wraps its shift modulo 32, so 33 compares only the top bit and 64 compares
  // whole words.
  const Case cases[] = {
      {0xA0000000u, 0xBFFFFFFFu, 3, true},    // 101 vs 101
      {0xA0000000u, 0xC0000000u, 2, false},   // 10 vs 11
      {0x12345678u, 0x12345678u, 32, true},   // whole words
      {0x12345678u, 0x12345679u, 32, false},
      {0x80000000u, 0xFFFFFFFFu, 33, true},   // (32 - 33) mod 32 = 31: top bit only
      {0x80000000u, 0x7FFFFFFFu, 33, false},
      {0x12345678u, 0x12345679u, 64, false},  // 64: shift 0, whole words again
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::TopBitsEqual(c.a, c.b, c.length), c.equal) << std::hex << c.a << " " << c.b << " " << c.length;
  }
}

// The joining procedure step by step, as slowly as it is described: every join puts a
// bit in front of the codes of every member of the two groups, and the changed node
// moves down one position at a time. Build gets the same codes another way.
struct PrefixingReference {
  std::vector<std::uint32_t> codes;
  std::vector<std::uint16_t> lengths;

  explicit PrefixingReference(const std::vector<std::uint32_t>& weights)
      : codes(weights.size(), 0), lengths(weights.size(), 0) {
    // A node's group lists every symbol under it, so that each join can prefix a bit to all of
    // them.
    struct Node {
      std::uint32_t weight;
      std::vector<int> group;
    };
    std::vector<Node> nodes;
    for (std::size_t s = 0; s < weights.size(); ++s) nodes.push_back(Node{weights[s], {static_cast<int>(s)}});
    // A stable ascending sort keeps equal weights in symbol order. This is why {2, 1, 2} ends up
    // with s1 first, then s0 and s2.
    std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return a.weight < b.weight; });
    // Each pass joins the last two nodes, so j counts down to 0. With one symbol the loop never
    // runs, and the length stays 0.
    for (int j = static_cast<int>(nodes.size()) - 2; j >= 0; --j) {
      for (int s : nodes[j].group) {
        ++lengths[s];
        // Codes are kept left-aligned in 32 bits. Shifting right prepends a bit, and bits beyond
        // the 32nd fall off the end.
        codes[s] >>= 1;
      }
      for (int s : nodes[j + 1].group) {
        ++lengths[s];
        codes[s] = (codes[s] >> 1) | 0x80000000u;
      }
      // Unsigned arithmetic makes weight 0 wrap to 0xFFFFFFFF here. That is why a zero weight ends
      // up behind every other weight.
      nodes[j].weight -= 1;
      nodes[j].group.insert(nodes[j].group.end(), nodes[j + 1].group.begin(), nodes[j + 1].group.end());
      nodes.pop_back();
      // Moves the joined node forward while its predecessor's weight is not smaller. It thus lands
      // right after the last strictly smaller weight. A wrapped weight never moves, which makes
      // the all-zero case a chain.
      for (int q = j; q > 0 && nodes[q - 1].weight >= nodes[q].weight; --q) std::swap(nodes[q], nodes[q - 1]);
    }
  }
};

TEST(CodeTableBuild, AgreesWithTheJoiningProcedureOnAnyLengths) {
  std::mt19937 random(20261215);
  struct Shape {
    const char* name;
    std::uint32_t low, high;
  };
  const Shape shapes[] = {{"all zero", 0, 0}, {"0 ... 31", 0, 31}, {"1 ... 31", 1, 31}, {"8 ... 10", 8, 10},
                          {"all 31", 31, 31}, {"0 ... 2", 0, 2},   {"9 or 10", 9, 10}};
  // Symbol counts from 1 to 768 and weights from 0 to 31 cover single symbols, wrapped zeros,
  // over- and undersubscribed sets and codes longer than 32 bits.
  for (int symbols : {1, 2, 3, 5, 128, 768}) {
    for (const Shape& shape : shapes) {
      for (int round = 0; round < 4; ++round) {
        std::vector<std::uint32_t> weights(static_cast<std::size_t>(symbols));
        std::uniform_int_distribution<std::uint32_t> pick(shape.low, shape.high);
        for (auto& w : weights) w = pick(random);
        engine::CodeTable table(symbols);
        table.Build(weights.data());
        const PrefixingReference expected(weights);
        ASSERT_EQ(table.codes, expected.codes) << symbols << " symbols, " << shape.name << ", round " << round;
        ASSERT_EQ(table.lengths, expected.lengths) << symbols << " symbols, " << shape.name << ", round " << round;
      }
    }
  }
}

}  // namespace
