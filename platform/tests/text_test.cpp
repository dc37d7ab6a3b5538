#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"

namespace {

TEST(Format, NeverCutsLongText) {
  std::string name(5000, 'x');
  std::string out = platform::Format("[%s] %d", name.c_str(), 42);
  EXPECT_EQ(out, "[" + name + "] 42");
}

// UTF-8 on every system: on Windows, where host text is CP932 itself, this is the one
// conversion that changes bytes.
TEST(Cp932ToUtf8, ConvertsWholeTextOrFails) {
  const struct {
    const char* what;
    std::string cp932;
    bool converts;
    std::string utf8;
  } cases[] = {
      {"empty", "", true, ""},
      {"ASCII, '\\' and '~' included", "a/b\\c~ 1", true, "a/b\\c~ 1"},
      {"hiragana and kanji", "\x82\xA0\x8A\xBF\x8E\x9A", true, "\xE3\x81\x82\xE6\xBC\xA2\xE5\xAD\x97"},
      {"second byte 0x5C", "\x95\x5C\x83\x5C", true, "\xE8\xA1\xA8\xE3\x82\xBD"},
      {"half-width katakana", "x\xB1\xDD", true, "x\xEF\xBD\xB1\xEF\xBE\x9D"},
      {"lead byte of an unassigned row", "a\x85\x40", false, ""},
      {"lead byte before a byte that is no second byte", "\x81\x7F", false, ""},
      {"pair cut off at the end", "ab\x95", false, ""},
  };
  for (const auto& c : cases) {
    std::string out;
    const bool converts = platform::Cp932ToUtf8(c.cp932, out);
    EXPECT_EQ(converts, c.converts) << c.what << ": came back as " << ::testing::PrintToString(out);
    if (converts && c.converts) {
      EXPECT_EQ(out, c.utf8) << c.what;
    }
  }
}

#if !defined(_WIN32)
// Tests run with LC_ALL=C.UTF-8, so the host side is UTF-8.

TEST(PosixText, StrictConversionsBothWaysWithBackslashTrailBytes) {
  // 0x95 0x5C is U+8868, 0x83 0x5C is U+30BD: their second byte is '\'.
  const std::string hyou = "\x95\x5C", so = "\x83\x5C";
  std::string out;
  ASSERT_TRUE(platform::Cp932ToHost(hyou + so, out));
  EXPECT_EQ(out, "\xE8\xA1\xA8\xE3\x82\xBD");
  ASSERT_TRUE(platform::HostToCp932("\xE8\xA1\xA8\xE3\x82\xBD", out));
  EXPECT_EQ(out, hyou + so);
  ASSERT_TRUE(platform::Cp932ToHost("abc\xB1", out));  // half-width katakana U+FF71
  EXPECT_EQ(out, "abc\xEF\xBD\xB1");
}

TEST(PosixText, StrictConversionsRefuseWhatHasNoForm) {
  struct Case { const char* host; const char* why; };
  const Case noCp932[] = {
      {"caf\xC3\xA9", "Latin with accent"},
      {"Ma\xC3\x9F", "sharp s"},
      {"\xD1\x97", "Cyrillic letter CP932 lacks (U+0457)"},
      {"\xF0\x9F\x98\x80", "emoji"},
      {"\xE4\xB8\x82", "CJK outside CP932 (U+4E02)"},
      {"\xFF\xFE", "not UTF-8 at all"},
  };
  for (const Case& c : noCp932) {
    std::string out;
    EXPECT_FALSE(platform::HostToCp932(c.host, out)) << c.why;
  }
  std::string out;
  EXPECT_FALSE(platform::Cp932ToHost("ab\x95", out));      // cut-off double-byte character
  EXPECT_FALSE(platform::Cp932ToHost("a\x85\x40", out));  // an unassigned code
}

TEST(PosixText, HostPathFromCp932SplitsOnlyAtSingleByteSeparators) {
  // "dir\<hyou>\<so>.txt": two separators, two trail bytes 0x5C.
  EXPECT_EQ(platform::HostPathFromCp932("dir\\\x95\x5C\\\x83\x5C.txt"), "dir/\xE8\xA1\xA8/\xE3\x82\xBD.txt");
  EXPECT_EQ(platform::HostPathFromCp932("a/b\\c"), "a/b/c");
  // A component without a host form keeps its raw bytes; the others still convert.
  EXPECT_EQ(platform::HostPathFromCp932("\x95\x5C\\a\x85\x40\\b"), "\xE8\xA1\xA8/a\x85\x40/b");
}

TEST(PosixText, Cp932PathFromHostIsStrict) {
  std::string out;
  ASSERT_TRUE(platform::Cp932PathFromHost("dir/\xE8\xA1\xA8/\xE3\x82\xBD.txt", out));
  EXPECT_EQ(out, "dir\\\x95\x5C\\\x83\x5C.txt");
  // UTF-8 bytes that would be CP932 lead bytes (0xC3 0xA9 is "é") never turn into another
  // name: the path as a whole does not convert.
  EXPECT_FALSE(platform::Cp932PathFromHost("caf\xC3\xA9/x.txt", out));
}

TEST(PosixText, LenientConversionKeepsGoingPastABadByte) {
  EXPECT_EQ(platform::Cp932ToHostLenient("\x95\x5C\x85\x40\x83\x5C"), "\xE8\xA1\xA8\x85\x40\xE3\x82\xBD");
}

TEST(PosixText, HostMessageConvertsOnceAndKeepsThePointer) {
  static const char kCatalogue[] = "\x95\x5C %s";
  const char* first = platform::HostMessage(kCatalogue);
  EXPECT_STREQ(first, "\xE8\xA1\xA8 %s");
  EXPECT_EQ(platform::HostMessage(kCatalogue), first);
  // Plain ASCII needs no copy.
  static const char kAscii[] = "plain %s";
  EXPECT_EQ(platform::HostMessage(kAscii), kAscii);
}

TEST(PosixText, ShownTextEscapesControlCharacters) {
  EXPECT_EQ(platform::ShownText("evil.sh\x1B[2K\rreadme.txt"), "evil.sh\\x1B[2K\\x0Dreadme.txt");
  EXPECT_EQ(platform::ShownText("a\x7F" "b\tc"), "a\\x7Fb\\x09c");
  EXPECT_EQ(platform::ShownText("caf\xC3\xA9"), "caf\xC3\xA9");
  // Stored names: '\' shown as '/', a trail byte 0x5C left alone, controls escaped.
  EXPECT_EQ(platform::ShownStoredName("d\\\x95\x5C\\\x1B.txt"), "d/\xE8\xA1\xA8/\\x1B.txt");
}
#else
TEST(WindowsText, PassesAnsiTextUnchanged) {
  const std::string cp932 = "dir\\\x95\x5C\\\x83\x5C.txt\x1B";
  std::string out;
  EXPECT_EQ(platform::HostPathFromCp932(cp932), cp932);
  ASSERT_TRUE(platform::Cp932PathFromHost(cp932, out));
  EXPECT_EQ(out, cp932);
  ASSERT_TRUE(platform::HostToCp932(cp932, out));
  EXPECT_EQ(out, cp932);
  EXPECT_EQ(platform::ShownStoredName(cp932), cp932);
  static const char kCatalogue[] = "\x95\x5C";
  EXPECT_EQ(platform::HostMessage(kCatalogue), kCatalogue);
}
#endif

}  // namespace
