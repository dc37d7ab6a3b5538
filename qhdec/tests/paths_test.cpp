#include "qhdec/paths.h"

#include <gtest/gtest.h>

namespace qhdec {
namespace {

#if defined(_WIN32)
TEST(PathsTest, WithTrailingSeparator) {
  const struct {
    const char* folder;
    const char* joined;
  } cases[] = {
      {"", ""},
      {"out", "out\\"},
      {"out\\", "out\\"},
      {"out/", "out/"},
      {"C:\\TMP", "C:\\TMP\\"},
      // The last character is double-byte with 0x5C as its second byte: no separator yet.
      {"dir\\\x95\x5C", "dir\\\x95\x5C\\"},
      {"dir\\\x95\x5C\\", "dir\\\x95\x5C\\"},
      // 0x81 0x2F: a double-byte character whose second byte is a slash.
      {"x\x81/", "x\x81/\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithTrailingSeparator(c.folder), c.joined) << c.folder;
}

TEST(PathsTest, FolderPart) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"a.qh1", ""},
      {"dir\\a.qh1", "dir\\"},
      {"/tmp/x/a.qh1", "/tmp/x/"},
      {"C:\\a\\b/c.qh1", "C:\\a\\b/"},
      {"dir\\\x95\x5C.qh1", "dir\\"},  // the 0x5C inside the character is no separator
      {"\x95\x5C", ""},
      {"dir\\", "dir\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
}

TEST(PathsTest, RootLength) {
  const struct {
    const char* path;
    std::size_t root;
  } cases[] = {
      {"out\\a\\", 0}, {"\\out\\", 1}, {"/tmp/out/", 1}, {"C:\\out\\", 3},
      {"C:out\\", 2},  {"\\\\server\\share\\dir\\", 15}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RootLength(c.path), c.root) << c.path;
}
#else
// Host paths on POSIX: '/' is the only separator, every other byte belongs to a name, so a
// UTF-8 byte that would be a CP932 lead byte never hides the '/' after it.
TEST(PathsTest, WithTrailingSeparator) {
  const struct {
    const char* folder;
    const char* joined;
  } cases[] = {
      {"", ""},
      {"out", "out/"},
      {"out/", "out/"},
      {"out\\", "out\\/"},                    // a backslash is part of a name here
      {"caf\xC3\xA9", "caf\xC3\xA9/"},
      {"caf\xC3\xA9/", "caf\xC3\xA9/"},         // 0xA9 before '/' is no lead byte's partner
      {"x\x81/", "x\x81/"},
      {"dir/\xE8\xA1\xA8", "dir/\xE8\xA1\xA8/"},
  };
  for (const auto& c : cases) EXPECT_EQ(WithTrailingSeparator(c.folder), c.joined) << c.folder;
}

TEST(PathsTest, FolderPart) {
  const struct {
    const char* path;
    const char* folder;
  } cases[] = {
      {"a.qh1", ""},
      {"/tmp/x/a.qh1", "/tmp/x/"},
      {"dir\\a.qh1", ""},
      {"Ma\xC3\x9F/a.qh1", "Ma\xC3\x9F/"},
      {"\xE3\x81/a.qh1", "\xE3\x81/"},           // bytes that look like a CP932 lead byte
      {"dir/", "dir/"},
  };
  for (const auto& c : cases) EXPECT_EQ(FolderPart(c.path), c.folder) << c.path;
}

TEST(PathsTest, RootLength) {
  const struct {
    const char* path;
    std::size_t root;
  } cases[] = {{"out/a/", 0}, {"/tmp/out/", 1}, {"C:\\out\\", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(RootLength(c.path), c.root) << c.path;
}
#endif

TEST(PathsTest, UnsafeEntryNames) {
  // Windows refuses devices, drives and streams besides what leaves the folder; on Linux
  // those are ordinary names.
  const struct {
    const char* name;
    bool unsafeOnWindows;
    bool unsafeOnLinux;
  } cases[] = {
      {"a.txt", false, false},
      {"dir\\sub\\a.txt", false, false},
      {".\\a.txt", false, false},
      {"a..b\\c..", false, false},
      {"console.txt", false, false},
      {"COM10", false, false},
      {"LPT0.txt", false, false},
      {"\x95\x5C\\a.txt", false, false},     // double-byte character ending in 0x5C
      {"\x95\x5C..\\a.txt", false, false},
      {"", false, true},                        // an empty name names the folder itself
      {"\\etc\\passwd", true, true},           // leading separator
      {"/etc/passwd", true, true},
      {"\\\\server\\share\\x", true, true},
      {"..\\x", true, true},
      {"a\\..\\..\\x", true, true},
      {"a/../x", true, true},
      {"a\\..", true, true},
      {"..", true, true},
      {"C:\\Windows\\x", true, false},          // drive
      {"C:x", true, false},
      {"12:30.txt", true, false},
      {"...\\x", true, false},                  // Windows may take it for its parent
      {". .\\x", true, false},
      {"CON", true, false},
      {"dir\\con.txt", true, false},
      {"Nul", true, false},
      {"aux", true, false},
      {"aux.c", true, false},
      {"aux.tar.gz", true, false},
      {"PRN \\x", true, false},
      {"COM1", true, false},
      {"lpt9.log", true, false},
      {"file.txt:stream", true, false},         // alternate data stream
      {"dir\\a:b\\c", true, false},
  };
#if defined(_WIN32)
  for (const auto& c : cases) EXPECT_EQ(IsUnsafeEntryName(c.name), c.unsafeOnWindows) << c.name;
#else
  for (const auto& c : cases) EXPECT_EQ(IsUnsafeEntryName(c.name), c.unsafeOnLinux) << c.name;
#endif
}

}  // namespace
}  // namespace qhdec
