#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"

namespace {

namespace cp932 = platform::cp932;

// Character starts as text: 'S' a single-byte character, 'D' the bytes of a double-byte one.
std::string Marks(const std::string& text) {
  std::string marks;
  for (std::size_t i = 0; i < text.size(); i = cp932::Next(text, i))
    marks += cp932::CharLength(text, i) == 2 ? "DD" : "S";
  return marks;
}

TEST(Cp932, LeadBytesFollowTheSystemRanges) {
  struct Case { unsigned char byte; bool lead; };
  const Case cases[] = {{0x7F, false}, {0x80, true}, {0x81, true}, {0x9F, true}, {0xA0, false},
                        {0xDF, false}, {0xE0, true}, {0xEF, true}, {0xF0, false}, {0x5C, false}};
  for (const Case& c : cases) EXPECT_EQ(cp932::IsLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(Cp932, CharactersTakeTheByteAfterALeadByte) {
  struct Case { std::string text; const char* marks; };
  const Case cases[] = {
      {"abc", "SSS"},
      {"\x95\x5C" "a", "DDS"},                            // 0x95 0x5C: the 0x5C is no separator
      {"\x80\x2F\x9F\x41\xE0\x5C\xEF\x40", "DDDDDDDD"},  // the lead byte ranges' edges
      {"\x7F\xA0\xDF\xF0\x5C", "SSSSS"},                  // outside the ranges, half-width kana included
      {"\x81\x81\x81", "DDS"},                            // the scan goes on after each pair
      {"a\x95", "SS"},                                    // a lead byte at the end is a character alone
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Marks(c.text), c.marks) << c.text;
}

TEST(Cp932, PreviousFindsTheStartOfTheCharacterBefore) {
  const std::string text = "a\x95\x5C\x81\x81" "b";
  EXPECT_EQ(cp932::Previous(text, 1), 0u);
  EXPECT_EQ(cp932::Previous(text, 3), 1u);  // not 2: 0x5C is a second byte
  EXPECT_EQ(cp932::Previous(text, 5), 3u);
  EXPECT_EQ(cp932::Previous(text, 6), 5u);
}

TEST(Cp932, SeparatorsOnlyOutsideDoubleByteCharacters) {
  struct Case { std::string in, normalised, last; std::vector<std::string> parts; bool endsInSeparator; };
  const Case cases[] = {
      {"a/b\\c", "a\\b\\c", "c", {"a", "b", "c"}, false},
      {"\x95\x5C/\x95\x2F", "\x95\x5C\\\x95\x2F", "\x95\x2F", {"\x95\x5C", "\x95\x2F"}, false},
      {"\x82\xA0/", "\x82\xA0\\", "", {"\x82\xA0", ""}, true},
      {"/", "\\", "", {"", ""}, true},
      {"a\\\\b", "a\\\\b", "b", {"a", "", "b"}, false},
      {"x\x95\x5C", "x\x95\x5C", "x\x95\x5C", {"x\x95\x5C"}, false},  // the trail 0x5C ends no folder
      {"", "", "", {""}, false},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    cp932::NormaliseSeparators(text);
    EXPECT_EQ(text, c.normalised) << c.in;
    EXPECT_EQ(cp932::LastComponent(c.in), c.last) << c.in;
    EXPECT_EQ(cp932::EndsInSeparator(c.in), c.endsInSeparator) << c.in;
    std::vector<std::string> parts;
    for (std::string_view part : cp932::Split(c.in)) parts.emplace_back(part);
    EXPECT_EQ(parts, c.parts) << c.in;
    EXPECT_EQ(cp932::Join(parts, '\\'), c.normalised) << c.in;
  }
  const std::string text = "\x95\x5C\\";
  EXPECT_FALSE(cp932::IsSeparator(text, 0));
  EXPECT_TRUE(cp932::IsSeparator(text, 2));
  EXPECT_FALSE(cp932::IsSeparator(text, 3));
}

}  // namespace
