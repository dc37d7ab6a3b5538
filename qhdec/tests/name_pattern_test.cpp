#include "qhdec/name_pattern.h"

#include <gtest/gtest.h>

namespace qhdec {
namespace {

TEST(NamePatternTest, WildcardsSeparatorsAndDoubleByteCharacters) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"a.txt", "a.txt", true},
      {"a.txt", "dir\\a.txt", false},  // the whole name
      {"*.txt", "dir\\a.txt", true},   // '*' runs across separators
      {"dir/*", "dir\\a.txt", true},
      {"dir\\*", "dir\\a.txt", true},
      {"dir/*", "dir2\\a.txt", false},
      {"*/*/*", "a\\b\\c", true},
      {"*/*/*", "a\\b", false},
      {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},
      {"?", "", false},
      {"*", "", true},
      {"", "", true},
      {"", "a", false},
      {"A.TXT", "a.txt", false},  // case counts
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*aab", "aaaab", true},  // the star has to give back what it took
      {"**.md", "docs\\c.md", true},
      // A double-byte character is one character for '?'.
      {"?.txt", "\x95\x5C.txt", true},
      {"??.txt", "\x95\x5C.txt", false},
      // 0x5C as the second byte of 表 is no separator, in the name or in the pattern.
      {"\x95\x5C/x", "\x95\x5C\\x", true},
      {"\x95/x", "\x95\x5C\\x", false},
      {"*\\x", "\x95\x5C" "x", false},
      {"?x", "\x95\x5C" "x", true},
      // 0x2F as a second byte (0x81 0x2F) is part of its character as well.
      {"\x81/", "\x81/", true},
      {"\x81/", "\x81\\", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

TEST(NamePatternTest, FilterTakesWhatAnyPatternMatches) {
  EXPECT_TRUE(NameFilter().TakesEverything());
  EXPECT_TRUE(NameFilter().Takes("anything\\at all"));
  const NameFilter filter({"*.md", "src/*"});
  EXPECT_FALSE(filter.TakesEverything());
  EXPECT_TRUE(filter.Takes("docs\\a.md"));
  EXPECT_TRUE(filter.Takes("src\\x.c"));
  EXPECT_FALSE(filter.Takes("docs\\a.txt"));
}

TEST(NamePatternTest, ManyStarsStayFast) {
  // One backtrack point: a pattern of many stars against a long name that fails at the
  // end costs a pass per star position, not an exponential search.
  const std::string name(20000, 'a');
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern += "*a";
  pattern += "b";
  EXPECT_FALSE(MatchesPattern(pattern, name));
}

}  // namespace
}  // namespace qhdec
