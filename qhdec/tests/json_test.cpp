#include "qhdec/json.h"

#include <gtest/gtest.h>

namespace qhdec {
namespace {

TEST(JsonTest, StringsAreEscaped) {
  EXPECT_EQ(JsonString("plain"), "\"plain\"");
  EXPECT_EQ(JsonString("q\"b\\s/"), "\"q\\\"b\\\\s/\"");
  EXPECT_EQ(JsonString("\n\r\t\b\f"), "\"\\n\\r\\t\\b\\f\"");
  EXPECT_EQ(JsonString(std::string("\x00\x01\x1b\x7f", 4)), "\"\\u0000\\u0001\\u001b\\u007f\"");
  EXPECT_EQ(JsonString("caf\xC3\xA9"), "\"caf\xC3\xA9\"");  // UTF-8 passes as it is
}

TEST(JsonTest, StoredNamesBecomeUtf8WithSlashes) {
  const struct {
    std::string cp932;
    std::string utf8;
    bool converts;
  } cases[] = {
      {"dir\\a.txt", "dir/a.txt", true},
      // 表 (0x95 0x5C): its second byte stays part of it.
      {"\x95\x5C\\\x95\x5C.txt", "\xE8\xA1\xA8/\xE8\xA1\xA8.txt", true},
      // Half-width katakana ｱ (0xB1).
      {"\xB1", "\xEF\xBD\xB1", true},
      // A lead byte at the end, and a pair that is no character: shown as \xHH, the rest converted.
      {"a\\b\x81", "a/b\\x81", false},
      {"x\x85\x40y", "x\\x85\\x40y", false},
  };
  for (const auto& c : cases) {
    std::string utf8;
    EXPECT_EQ(StoredNameAsUtf8(c.cp932, utf8), c.converts) << c.cp932;
    EXPECT_EQ(utf8, c.utf8);
  }
  EXPECT_EQ(HexBytes("a\\\x81"), "615c81");
}

TEST(JsonTest, HostBytesThatAreNoUtf8AreEscaped) {
  std::string shown;
  EXPECT_TRUE(Utf8OrEscaped("Ma\xC3\x9F \xF0\x9F\x98\x80", shown));
  EXPECT_EQ(shown, "Ma\xC3\x9F \xF0\x9F\x98\x80");
  // A stray continuation byte, an overlong form, a surrogate, a cut sequence.
  EXPECT_FALSE(Utf8OrEscaped("a\x80" "b\xC0\xAF" "c\xED\xA0\x80" "d\xE3\x81", shown));
  EXPECT_EQ(shown, "a\\x80b\\xC0\\xAFc\\xED\\xA0\\x80d\\xE3\\x81");
}

TEST(JsonTest, UtcTimes) {
  EXPECT_EQ(IsoUtcTime(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(IsoUtcTime(1000000000), "2001-09-09T01:46:40Z");
  EXPECT_EQ(IsoUtcTime(951782400), "2000-02-29T00:00:00Z");
  EXPECT_EQ(IsoUtcTime(2147483647), "2038-01-19T03:14:07Z");
  EXPECT_EQ(IsoUtcTime(-1), "1969-12-31T23:59:59Z");
  EXPECT_EQ(IsoUtcTime(-2147483647 - 1), "1901-12-13T20:45:52Z");
}

}  // namespace
}  // namespace qhdec
