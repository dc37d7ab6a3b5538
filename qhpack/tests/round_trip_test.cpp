// Archives written here and read back through the engine give back exactly the entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine_decode.h"
#include "qhpack/writer.h"

namespace qhpack {
namespace {

// Compares the count, then each entry's name, time and data in order, so the decoder must also
// keep the entries in order.
void ExpectSameEntries(const std::vector<Entry>& got, const std::vector<Entry>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].name, want[i].name) << what << ", entry " << i;
    EXPECT_EQ(got[i].time, want[i].time) << what << ", entry " << i;
    // Comparing inside EXPECT_TRUE means a mismatch reports the entry name instead of printing the
    // whole data.
    EXPECT_TRUE(got[i].data == want[i].data) << what << ", entry " << i << " (" << want[i].name << ")";
  }
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> RandomBytes(std::mt19937& rng, std::size_t n) {
  std::vector<std::uint8_t> v(n);
  // Each byte keeps the low 8 bits of one 32-bit draw.
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

// Text with the repetitions real text has: words drawn from a small vocabulary.
std::vector<std::uint8_t> WordText(std::mt19937& rng, std::size_t n) {
  static const char* words[] = {"the ", "archive ", "block ", "history ", "slot ", "match ", "length ",
                                "code ", "table ", "\n", "of ", "a ", "is ", "and ", "qh1 ", "data "};
  std::string s;
  while (s.size() < n) s += words[rng() % 16];
  // The last word is cut so that the text is exactly n bytes long.
  s.resize(n);
  return Bytes(s);
}

struct Case {
  const char* what;
  std::vector<Entry> entries;
};

std::vector<Case> Cases() {
  // A fixed seed makes the generated cases the same on every run.
  std::mt19937 rng(4);
  std::vector<Case> cases;
  cases.push_back({"no entries", {}});
  cases.push_back({"one empty entry", {{"empty.txt", {}, 0}}});
  // The name "c\d" has a separator, so a folder part is stored in the name.
  cases.push_back({"only empty entries", {{"a", {}, 1}, {"b", {}, 2}, {"c\\d", {}, 3}}});
  cases.push_back({"one byte", {{"x", {0x41}, 1}}});
  cases.push_back({"random bytes", {{"r.bin", RandomBytes(rng, 70000), 123456789}}});
  // A negative time must come back unchanged, just like the large positive one in the case before.
  cases.push_back({"text", {{"doc\\text.txt", WordText(rng, 200000), -5}}});
  cases.push_back({"long run of one byte", {{"zeros", std::vector<std::uint8_t>(300000, 0), 0}}});
  // A run of 129 equal bytes, then one different byte, then a run of 127.
  cases.push_back({"run longer than the direct lengths", {{"ab", Bytes(std::string(129, 'a') + "b" + std::string(127, 'a')), 0}}});
  {
    // A short period repeated: overlapping copies, repeat matches of recorded lengths.
    std::string s;
    // 25000 bytes with period 5, so matches overlap the bytes they copy from.
    for (int i = 0; i < 5000; ++i) s += "abcab";
    cases.push_back({"periodic", {{"p", Bytes(s), 7}}});
  }
  {
    Case many{"many small entries", {}};
    for (int i = 0; i < 600; ++i) {
      std::vector<std::uint8_t> data = WordText(rng, static_cast<std::size_t>(rng() % 40));
      // 600 entries of 0 to 39 bytes each, spread over 7 folder names.
      many.entries.push_back({"dir" + std::to_string(i % 7) + "\\f" + std::to_string(i), data, i * 1000});
    }
    cases.push_back(many);
  }
  {
    // Sizes that cut blocks in every way: small ones join, a larger one starts a block.
    Case mixed{"blocks of several entries", {}};
    // Sizes chosen so that small and empty entries come both before and after larger ones.
    for (std::size_t size : {1000u, 10u, 0u, 990u, 1u, 1000u, 0u, 500u, 501u, 0u})
      mixed.entries.push_back({"m" + std::to_string(mixed.entries.size()), WordText(rng, size), 0});
    cases.push_back(mixed);
  }
  // Japanese names: CP932 bytes, one of them with 0x5C as its second byte (0x95 0x5C).
  cases.push_back({"Japanese names",
                   {{"\x93\xfa\x96\x7b\x8c\xea\\\x95\x5c.txt", Bytes("hyou"), 1},
                    {"\x83\x5c\x83\x74\x83\x67\\a.txt", Bytes("sofuto sofuto sofuto"), 2}}});
  {
    // More than 256 records in one context: the rings wrap and repeats move the oldest.
    std::string s;
    // Each of the 3000 pieces holds an "x", far more than the 256 slots one context can hold.
    for (int i = 0; i < 3000; ++i) s += "x" + std::to_string(i % 300) + (i % 3 ? "y" : "yz");
    cases.push_back({"wrapping rings", {{"w", Bytes(s), 0}}});
  }
  return cases;
}

TEST(RoundTrip, GeneratedInputsComeBackExactly) {
  for (const Case& c : Cases()) {
    // Level 0 here stands for literals only.
    for (int level = 0; level <= 9; ++level) {
      const bool literalsOnly = level == 0;
      const std::string what = std::string(c.what) + (literalsOnly ? ", literals only" : ", level " + std::to_string(level));
      Options options;
      options.literalsOnly = literalsOnly;
      // A level is set only when matches are used; literals-only runs keep the default options.
      if (!literalsOnly) options.level = level;
      std::vector<std::uint8_t> archive;
      std::string error;
      ASSERT_TRUE(WriteArchive(c.entries, options, archive, &error)) << what << ": " << error;
      std::vector<Entry> decoded;
      EXPECT_EQ(DecodeWithEngine(archive, "", decoded), "") << what;
      ExpectSameEntries(decoded, c.entries, what);
    }
  }
}

TEST(RoundTrip, PasswordAndSelfExtractingContainers) {
  std::mt19937 rng(11);
  // Word text and random bytes, so the container is checked with both kinds of data.
  const std::vector<Entry> entries = {{"a.txt", WordText(rng, 5000), 1}, {"b.bin", RandomBytes(rng, 3000), 2}};
  std::vector<std::uint8_t> stub = RandomBytes(rng, 4096);
  // Apart from the leading "MZ", the 4096-byte stub is random.
  stub[0] = 'M';
  stub[1] = 'Z';
  struct Container {
    const char* what;
    std::string password;
    std::vector<std::uint8_t> stub;
  };
  const Container containers[] = {
      {"password", "secret", {}},
      {"password with high bytes", "\x83\x70\x83\x58", {}},
      {"self-extracting", "", stub},
      {"self-extracting with password", "pw", stub},
  };
  for (const Container& c : containers) {
    std::vector<std::uint8_t> archive;
    std::string error;
    ASSERT_TRUE(WriteArchive(entries, Options{c.password, c.stub, false}, archive, &error)) << c.what << error;
    std::vector<Entry> decoded;
    EXPECT_EQ(DecodeWithEngine(archive, c.password, decoded), "") << c.what;
    ExpectSameEntries(decoded, entries, c.what);
    if (!c.password.empty()) {
      // A wrong password must fail at open, with 1025 as the only code the callback records.
      EXPECT_EQ(DecodeWithEngine(archive, "wrong", decoded), "open failed: 1025") << c.what;
    }
  }
}

// Property: any list of entries, drawn from a fixed seed, comes back unchanged.
TEST(RoundTrip, RandomEntryListsFixedSeed) {
  // A fixed seed makes every round repeat exactly on each run.
  std::mt19937 rng(20261215);
  for (int round = 0; round < 60; ++round) {
    std::vector<Entry> entries;
    const int count = static_cast<int>(rng() % 12);
    for (int i = 0; i < count; ++i) {
      Entry e;
      // About a quarter of the entries are empty; the rest are drawn up to 299 or up to 19999
      // bytes.
      const std::size_t size = rng() % 4 == 0 ? 0 : rng() % (rng() % 2 ? 300 : 20000);
      switch (rng() % 4) {
        case 0: e.data = RandomBytes(rng, size); break;
        case 1: e.data = WordText(rng, size); break;
        // A single byte value repeated, giving one long run.
        case 2: e.data.assign(size, static_cast<std::uint8_t>(rng())); break;
        default: {  // a small alphabet: many short matches and repeats
          for (std::size_t k = 0; k < size; ++k) e.data.push_back(static_cast<std::uint8_t>('a' + rng() % 3));
        }
      }
      e.name = "r" + std::to_string(round) + "\\" + std::to_string(i);
      // The full 32-bit draw is cast to a signed time, so negative times are covered.
      e.time = static_cast<std::int32_t>(rng());
      entries.push_back(std::move(e));
    }
    Options options;
    // One round in three is written with a password, which the decode then passes back.
    if (rng() % 3 == 0) options.password = "p" + std::to_string(rng() % 1000);
    std::vector<std::uint8_t> archive;
    std::string error;
    ASSERT_TRUE(WriteArchive(entries, options, archive, &error)) << error;
    std::vector<Entry> decoded;
    const std::string what = "round " + std::to_string(round);
    ASSERT_EQ(DecodeWithEngine(archive, options.password, decoded), "") << what;
    ExpectSameEntries(decoded, entries, what);
  }
}

TEST(RoundTrip, MatchesMakeRepetitiveDataSmall) {
  // Not a speed figure: only that matches are used at all where they obviously apply.
  const std::vector<Entry> entries = {{"zeros", std::vector<std::uint8_t>(100000, 0), 0}};
  std::vector<std::uint8_t> packed, literal;
  ASSERT_TRUE(WriteArchive(entries, Options{}, packed, nullptr));
  ASSERT_TRUE(WriteArchive(entries, Options{"", {}, true}, literal, nullptr));
  // With matches, 100000 zero bytes shrink to a few tokens after the fixed-size code lengths.
  EXPECT_LT(packed.size(), 700u) << "header, 560 bytes of code lengths and a few tokens";
  // Literals cost at least one bit each, so 100000 zeros need more than 12500 bytes.
  EXPECT_GT(literal.size(), 100000u / 8) << "one bit or more per literal";
}

TEST(WriteArchive, RefusesWhatNoReaderCouldTakeBack) {
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    Options options;
    const char* errorPart;
  };
  const Case cases[] = {
      {"zero byte in a name", {{std::string("a\0b", 3), {1}, 0}}, Options{}, "zero byte"},
      {"zero byte in the password", {{"a", {1}, 0}}, Options{std::string("p\0w", 3), {}, false}, "zero byte"},
  };
  for (const Case& c : cases) {
    // The output starts filled, so the check below shows that a refusal clears it.
    std::vector<std::uint8_t> out = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(WriteArchive(c.entries, c.options, out, &error)) << c.what;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

}  // namespace
}  // namespace qhpack
