#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

using platform::InternalPath;
using platform::NativePath;

TEST(LeadByte, FollowsTheSystemRanges) {
  struct Case { unsigned char byte; bool lead; };
  const Case cases[] = {{0x7F, false}, {0x80, true}, {0x81, true}, {0x9F, true}, {0xA0, false},
                        {0xDF, false}, {0xE0, true}, {0xEF, true}, {0xF0, false}, {0x5C, false}};
  for (const Case& c : cases) EXPECT_EQ(platform::IsLeadByte(c.byte), c.lead) << int(c.byte);
}

TEST(Format, NeverCutsLongText) {
  std::string name(5000, 'x');
  std::string out = platform::Format("[%s] %d", name.c_str(), 42);
  EXPECT_EQ(out, "[" + name + "] 42");
}

#if !defined(_WIN32)
// Tests run with LC_ALL=C.UTF-8, so the locale side is UTF-8.

TEST(PosixText, ConvertsCp932WithBackslashTrailBytes) {
  // 0x95 0x5C is U+8868, 0x83 0x5C is U+30BD: their second byte is '\'.
  const std::string hyou = "\x95\x5C", so = "\x83\x5C";
  EXPECT_EQ(platform::Cp932ToLocale(hyou), "\xE8\xA1\xA8");
  EXPECT_EQ(platform::Cp932ToLocale(so), "\xE3\x82\xBD");
  EXPECT_EQ(platform::LocaleToCp932("\xE8\xA1\xA8\xE3\x82\xBD"), hyou + so);
}

TEST(PosixText, NativePathTurnsOnlySingleByteBackslashesIntoSlashes) {
  // "dir\<hyou>\<so>.txt": two separators, two trail bytes 0x5C.
  const std::string cp932 = "dir\\\x95\x5C\\\x83\x5C.txt";
  EXPECT_EQ(NativePath(cp932), "dir/\xE8\xA1\xA8/\xE3\x82\xBD.txt");
  EXPECT_EQ(InternalPath("dir/\xE8\xA1\xA8/\xE3\x82\xBD.txt"), cp932);
}

TEST(PosixText, TextThatDoesNotConvertPassesRaw) {
  // 0x85 0x40 is an unassigned CP932 code: the name keeps its bytes (after the slash rule).
  EXPECT_EQ(NativePath("a\\\x85\x40"), "a/\x85\x40");
  // An argument that is not valid UTF-8 reaches the program unchanged.
  EXPECT_EQ(platform::LocaleToCp932("\xFF\xFE"), "\xFF\xFE");
  // A cut-off double-byte character at the end stays reachable as well.
  EXPECT_EQ(platform::Cp932ToLocale("ab\x95"), "ab\x95");
}

TEST(PosixText, ConsoleConversionKeepsGoingPastABadByte) {
  EXPECT_EQ(platform::Cp932ToLocaleLenient("\x95\x5C\x85\x40\x83\x5C"),
            "\xE8\xA1\xA8\x85\x40\xE3\x82\xBD");
}

TEST(PosixText, AsciiAndHalfWidthKatakana) {
  EXPECT_EQ(platform::Cp932ToLocale("abc\xB1"), "abc\xEF\xBD\xB1");  // U+FF71
}
#else
TEST(WindowsText, PassesAnsiTextUnchanged) {
  const std::string cp932 = "dir\\\x95\x5C\\\x83\x5C.txt";
  EXPECT_EQ(NativePath(cp932), cp932);
  EXPECT_EQ(InternalPath(cp932), cp932);
}
#endif

}  // namespace
