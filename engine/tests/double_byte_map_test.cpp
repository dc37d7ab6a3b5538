#include <gtest/gtest.h>

#include "engine/double_byte_map.h"

namespace {

// Marks as text: 'S' single, 'D' double-byte.
std::string Marks(const std::string& text) {
  engine::DoubleByteMap map(text);
  std::string marks;
  for (std::size_t i = 0; i < text.size(); ++i) marks += map.IsDoubleByte(i) ? 'D' : 'S';
  return marks;
}

TEST(DoubleByteMap, LeadBytesMarkThemselvesAndTheirFollower) {
  struct Case { std::string text; const char* marks; };
  const Case cases[] = {
      {"abc", "SSS"},
      {"\x95\x5C" "a", "DDS"},                // 0x95 0x5C: the 0x5C is no separator
      {"\x80\x2F\x9F\x41\xE0\x5C\xEF\x40", "DDDDDDDD"},  // the lead byte ranges' edges
      {"\x7F\xA0\xDF\xF0\x5C", "SSSSS"},      // outside the ranges, half-width kana included
      {"\x81\x81\x81", "DDD"},                // the scan goes on after each pair
      {"a\x95", "SD"},                        // a lead byte at the end marks only itself
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Marks(c.text), c.marks) << c.text;
  engine::DoubleByteMap map("ab");
  EXPECT_FALSE(map.IsDoubleByte(5));
}

TEST(DoubleByteMap, SeparatorsOnlyOutsideDoubleByteCharacters) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"a/b\\c", "a\\b\\c"},
      {"\x95\x5C/\x95\x2F", "\x95\x5C\\\x95\x2F"},
      {"\x82\xA0/", "\x82\xA0\\"},
      {"/", "\\"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    engine::NormaliseSeparators(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
  const std::string text = "\x95\x5C\\";
  engine::DoubleByteMap map(text);
  EXPECT_FALSE(map.IsSeparator(text, 1));
  EXPECT_TRUE(map.IsSeparator(text, 2));
  EXPECT_FALSE(map.IsSeparator(text, 3));
}

}  // namespace
