// Response files rewritten in place, in both flavours, and through Zip/UnZip translation.
#include <gtest/gtest.h>

#include "pakko/response_file.h"
#include "pakko/translation.h"
#include "testing/scratch_folder.h"

namespace pakko {
namespace {

using qhtest::ScratchFolder;

struct RewriteCase {
  const char* label;
  Flavour flavour;
  std::string content;
  std::string rewritten;
  std::string base;  // base directory afterwards (starts as "old ")
};

TEST(RewriteResponseFile, ContentAndBaseDirectory) {
  const RewriteCase cases[] = {
      {"quoted folder line", Flavour::kZip, "\"C:\\src\\\"\r\na.c\r\nb/c.h\r\n", "a.c\r\nb\\c.h\r\n", "C:\\src\\ "},
      {"folder with blank is quoted", Flavour::kZip, "\"C:\\my src\\\"\r\na.c", "a.c", "\"C:\\my src\\\" "},
      {"slashes in the folder line", Flavour::kZip, "\"C:/src/\"\r\na.c", "a.c", "C:\\src\\ "},
      {"unquoted line loses its last character", Flavour::kZip, "C:\\src\\\r\na.c", "C:\\src\\\r\na.c", "old "},
      {"unquoted line with one extra character", Flavour::kZip, "C:\\src\\x\r\na.c", "a.c", "C:\\src\\ "},
      {"tab ends the first line", Flavour::kZip, "\"D:\\d\\\"\tx.txt", "x.txt", "D:\\d\\ "},
      {"line feed ends the first line", Flavour::kZip, "\"D:\\d\\\"\nx.txt\n", "x.txt\n", "D:\\d\\ "},
      {"one line feed after CR LF goes", Flavour::kZip, "\"D:\\d\\\"\r\n\nx", "\nx", "D:\\d\\ "},
      {"first line is a file", Flavour::kZip, "a.c\r\nb.c\r\n", "a.c\r\nb.c\r\n", "old "},
      {"no line end at all", Flavour::kZip, "C:\\only\\", "C:\\only\\", "old "},
      {"escapes in the Zip flavour", Flavour::kZip, "x\r\n[[]a[-]b].c/d", "x\r\n[a-b].c\\d", "old "},
      {"escapes in the UnZip flavour", Flavour::kUnZip, "\"C:\\src\\\"\r\n[[]a[-]b].c/d",
       "\"C:\\src\\\"\r\n[a[-]b].c\\d", "old "},
      {"double-byte backslash stays", Flavour::kZip, "x\r\n\x95\x5C/\x95[[]", "x\r\n\x95\x5C\\\x95[[]", "old "},
      {"zero byte: everything behind it is kept and rewritten", Flavour::kUnZip,
       std::string("a/b\0c/d[[]\r\n", 12), std::string("a\\b\0c\\d[\r\n", 10), "old "},
      {"empty file", Flavour::kZip, "", "", "old "},
      {"zero byte in the folder line: no base directory", Flavour::kZip,
       std::string("C:\\x\0y\\\\\r\nf.txt", 15), std::string("C:\\x\0y\\\\\r\nf.txt", 15), "old "},
  };
  for (const RewriteCase& c : cases) {
    ScratchFolder folder;
    folder.Write("list.txt", c.content);
    std::string base = "old ";
    RewriteResponseFile("@" + folder.Path("list.txt"), c.flavour, base);
    EXPECT_EQ(folder.Read("list.txt"), c.rewritten) << c.label;
    EXPECT_EQ(base, c.base) << c.label;
  }
}

TEST(RewriteResponseFile, QuotesAroundTheOperand) {
  ScratchFolder folder;
  folder.Write("list.txt", "a/b");
  std::string base;
  // The '@' inside the quotes: the named file is opened.
  RewriteResponseFile("\"@" + folder.Path("list.txt") + "\"", Flavour::kUnZip, base);
  EXPECT_EQ(folder.Read("list.txt"), "a\\b");
  // The '@' before the quote: the quote stays in the name and nothing is opened.
  folder.Write("list.txt", "a/b");
  RewriteResponseFile("@\"" + folder.Path("list.txt") + "\"", Flavour::kUnZip, base);
  EXPECT_EQ(folder.Read("list.txt"), "a/b");
  // A missing file is left alone without a trace.
  RewriteResponseFile("@" + folder.Path("missing.txt"), Flavour::kZip, base);
  EXPECT_FALSE(folder.Exists("missing.txt"));
  EXPECT_EQ(base, "");
}

#if !defined(_WIN32)
// Names on the command line are CP932; a POSIX caller may also hand over its own UTF-8 bytes.
TEST(RewriteResponseFile, NamesBeyondAscii) {
  ScratchFolder folder;
  struct Case {
    const char* what;
    std::string onDisk;   // UTF-8, as the file system holds it
    std::string operand;  // the name as the command line gives it
  } cases[] = {
      {"UTF-8 bytes that are also CP932 katakana", "caf\xC3\xA9.txt", "caf\xC3\xA9.txt"},
      {"CP932 name, stored in UTF-8", "\xE8\xA1\xA8.txt", "\x95\x5C.txt"},  // 0x5C inside the character
      {"UTF-8 bytes like a CP932 lead byte", "\xE3\x81\x81.txt", "\xE3\x81\x81.txt"},
  };
  for (const Case& c : cases) {
    folder.Write(c.onDisk, "a/b");
    std::string base;
    RewriteResponseFile("@" + folder.Path(c.operand), Flavour::kUnZip, base);
    EXPECT_EQ(folder.Read(c.onDisk), "a\\b") << c.what;
  }
  // The half-width katakana reading of "café" was never made.
  EXPECT_FALSE(folder.Exists("caf\xEF\xBE\x83\xEF\xBD\xA9.txt"));
}
#endif

TEST(RewriteResponseFile, ThroughZipAndUnZip) {
  ScratchFolder folder;
  const std::string list = folder.Path("list.txt");
  std::string listInCommand = list;  // operands reach the back end with backslashes
  for (char& c : listInCommand) c = c == '/' ? '\\' : c;
  folder.Write("list.txt", "\"C:\\base\\\"\r\nx/y.c");
  // The response file's folder line replaces the base directory of the command line.
  Translation t = TranslateZip("a.zip D:\\cmd\\ @" + list);
  EXPECT_EQ(t.command, "a -tzip -- a.zip C:\\base\\ @" + listInCommand);
  EXPECT_EQ(folder.Read("list.txt"), "x\\y.c");

  folder.Write("list.txt", "\"C:\\base\\\"\r\nx/y.c");
  t = TranslateUnZip("a.zip @" + list);
  EXPECT_EQ(t.command, "x a.zip @" + listInCommand);
  EXPECT_EQ(folder.Read("list.txt"), "\"C:\\base\\\"\r\nx\\y.c");

  // Rewritten before a later unsupported switch ends the call.
  folder.Write("list.txt", "p/q");
  EXPECT_EQ(TranslateZip("a.zip @" + list + " -k").outcome, Outcome::kUnsupported);
  EXPECT_EQ(folder.Read("list.txt"), "p\\q");
}

}  // namespace
}  // namespace pakko
