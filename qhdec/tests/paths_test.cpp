#include "qhdec/paths.h"

#include <gtest/gtest.h>

namespace qhdec {
namespace {

// Host paths: on Windows a separator is a single-byte '\\' or '/' (the second byte of a
// double-byte character is never one); on POSIX '/' is the only separator and every other
// byte belongs to a name, so a UTF-8 byte that would be a CP932 lead byte never hides the
// '/' after it.
#if defined(_WIN32)
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

std::string Printed(const char* text) { return ::testing::PrintToString(std::string(text)); }

TEST(PathsTest, WithTrailingSeparator) {
  const struct {
    const char* folder;
    const char* onWindows;
    const char* onPosix;
  } cases[] = {
      {"", "", ""},
      {"out", "out\\", "out/"},
      {"out\\", "out\\", "out\\/"},  // a backslash is part of a name on POSIX
      {"out/", "out/", "out/"},
      {"C:\\TMP", "C:\\TMP\\", "C:\\TMP/"},
      // The last character is double-byte with 0x5C as its second byte: no separator yet.
      {"dir\\\x95\x5C", "dir\\\x95\x5C\\", "dir\\\x95\x5C/"},
      {"dir\\\x95\x5C\\", "dir\\\x95\x5C\\", "dir\\\x95\x5C\\/"},
      // 0x81 0x2F: on Windows a double-byte character whose second byte is a slash.
      {"x\x81/", "x\x81/\\", "x\x81/"},
      {"caf\xC3\xA9", "caf\xC3\xA9\\", "caf\xC3\xA9/"},
      {"caf\xC3\xA9/", "caf\xC3\xA9/", "caf\xC3\xA9/"},  // 0xA9 before '/' is no lead byte's partner
      {"dir/\xE8\xA1\xA8", "dir/\xE8\xA1\xA8\\", "dir/\xE8\xA1\xA8/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithTrailingSeparator(c.folder), kWindows ? c.onWindows : c.onPosix) << "folder " << Printed(c.folder);
  }
}

TEST(PathsTest, FolderPart) {
  const struct {
    const char* path;
    const char* onWindows;
    const char* onPosix;
  } cases[] = {
      {"a.qh1", "", ""},
      {"dir\\a.qh1", "dir\\", ""},
      {"/tmp/x/a.qh1", "/tmp/x/", "/tmp/x/"},
      {"C:\\a\\b/c.qh1", "C:\\a\\b/", "C:\\a\\b/"},
      {"dir\\\x95\x5C.qh1", "dir\\", ""},  // the 0x5C inside the character is no separator
      {"\x95\x5C", "", ""},
      {"dir\\", "dir\\", ""},
      // On Windows 0x9F is a lead byte and takes the '/' after it as its second byte.
      {"Ma\xC3\x9F/a.qh1", "", "Ma\xC3\x9F/"},
      {"\xE3\x81/a.qh1", "\xE3\x81/", "\xE3\x81/"},  // bytes that look like a CP932 lead byte
      {"dir/", "dir/", "dir/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderPart(c.path), kWindows ? c.onWindows : c.onPosix) << "path " << Printed(c.path);
  }
}

TEST(PathsTest, RootLength) {
  const struct {
    const char* path;
    std::size_t onWindows;
    std::size_t onPosix;
  } cases[] = {
      {"out\\a\\", 0, 0},
      {"out/a/", 0, 0},
      {"\\out\\", 1, 0},
      {"/tmp/out/", 1, 1},
      {"C:\\out\\", 3, 0},
      {"C:out\\", 2, 0},
      {"\\\\server\\share\\dir\\", 15, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RootLength(c.path), kWindows ? c.onWindows : c.onPosix) << "path " << Printed(c.path);
  }
}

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
  for (const auto& c : cases) {
    EXPECT_EQ(IsUnsafeEntryName(c.name), kWindows ? c.unsafeOnWindows : c.unsafeOnLinux) << "name " << Printed(c.name);
  }
}

}  // namespace
}  // namespace qhdec
