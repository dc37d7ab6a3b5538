// What qhpack does with inputs it cannot store as they are (POSIX: special files, links,
// modes, times), as a user sees it: the messages, the exit status and the archive.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine_decode.h"
#include "qhpack/tool/input_files.h"
#include "qhpack/tool/messages.h"
#include "tool_support.h"

namespace qhpack {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  std::size_t at = 0;
  while ((at = text.find(part, at)) != std::string::npos) {
    ++n;
    at += part.size();
  }
  return n;
}

// A socket file at `path`; the socket itself is closed again, the file stays.
void MakeSocketFile(const std::string& path) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
  close(s);
}

TEST_F(ToolRun, SpecialFilesAndDanglingLinksAreNamedAndLeftOutTheRestIsPacked) {
  const std::string tree = Path("t");
  ASSERT_TRUE(platform::MakeFolder(tree));
  WriteFile(Join(tree, "a.txt"), "alpha");
  ASSERT_EQ(chmod(Join(tree, "a.txt").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(Join(tree, "fifo").c_str(), 0644), 0);  // opening it would wait for a writer for ever
  MakeSocketFile(Join(tree, "sock"));
  ASSERT_EQ(symlink("nowhere", Join(tree, "dangling").c_str()), 0);
  WriteFile(Join(tree, "z.txt"), "zulu");
  ASSERT_EQ(chmod(Join(tree, "z.txt").c_str(), 0644), 0);

  const CapturedRun run = RunCaptured({"qhpack", Path("out.qh1"), tree, "/dev/zero", "/dev/null"});
  EXPECT_EQ(run.status, 3) << run.err;
  for (const std::string part : {"fifo): not a regular file (a FIFO)", "sock): not a regular file (a socket)",
                                 "dangling): a link that leads nowhere", "/dev/zero): not a regular file (a device)",
                                 "/dev/null): not a regular file (a device)", "5 input(s) were left out"})
    EXPECT_TRUE(Contains(run.err, part)) << part << "\n" << run.err;
  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(Path("out.qh1")), "", decoded), "");
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].name, root_ + "\\t\\a.txt");
  EXPECT_EQ(decoded[1].name, root_ + "\\t\\z.txt");
  // Into a file: one plain progress line per packed file, and the summary.
  EXPECT_EQ(CountLines(run.out, "\r"), 0) << run.out;
  EXPECT_TRUE(Contains(run.out, "  0% " + Join(tree, "a.txt") + "\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "% " + Join(tree, "z.txt") + "\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "2 file(s), 9 bytes")) << run.out;
}

TEST_F(ToolRun, WhatTheArchiveDoesNotKeepIsToldOnceAKindWithTheFirstNames) {
  const std::string tree = Path("t");
  ASSERT_TRUE(platform::MakeFolder(tree));
  for (const char* folder : {"e1", "e2", "e3", "e4"}) ASSERT_TRUE(platform::MakeFolder(Join(tree, folder)));
  for (int i = 0; i < 5; ++i) {
    const std::string file = Join(tree, "x" + std::to_string(i));
    WriteFile(file, "x", 86400);
    ASSERT_EQ(chmod(file.c_str(), i < 4 ? 0755 : 0644), 0);
  }
  WriteFile(Join(tree, "future"), "f", std::int64_t{1} << 32);  // 2106: past what 32 bits hold
  ASSERT_EQ(chmod(Join(tree, "future").c_str(), 0644), 0);
  ASSERT_EQ(symlink("x4", Join(tree, "link").c_str()), 0);
  ASSERT_TRUE(platform::MakeFolder(Path("outside")));
  ASSERT_EQ(symlink("../outside", Join(tree, "folderlink").c_str()), 0);

  const CapturedRun run = RunCaptured({"qhpack", Path("out.qh1"), tree});
  EXPECT_EQ(run.status, 3) << "the link to a folder is left out\n" << run.err;
  EXPECT_TRUE(Contains(run.err, "folderlink): a link to a folder")) << run.err;
  const std::string shown = Join(tree, "");
  EXPECT_TRUE(Contains(run.out, "Not kept: 4 empty folder(s): " + shown + "e1, " + shown + "e2, " + shown + "e3, ...\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "Not kept: 1 time(s) outside 1901-2038, stored as the nearest: " + shown + "future\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "Not kept: 1 link(s), stored as copies of what they lead to: " + shown + "link\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "Not kept: the mode of 4 file(s), which extraction does not restore: " + shown +
                                    "x0, " + shown + "x1, " + shown + "x2, ...\n"))
      << run.out;
  EXPECT_EQ(CountLines(run.out, "Not kept:"), 4) << run.out;

  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(Path("out.qh1")), "", decoded), "");
  ASSERT_EQ(decoded.size(), 7u);  // future, link, x0 ... x4
  EXPECT_EQ(decoded[0].name, root_ + "\\t\\future");
  EXPECT_EQ(decoded[0].time, 0x7FFFFFFF) << "clamped to the last second 32 bits hold";
  EXPECT_EQ(decoded[1].name, root_ + "\\t\\link");
  EXPECT_EQ(std::string(decoded[1].data.begin(), decoded[1].data.end()), "x") << "a copy of what it leads to";

  const CapturedRun quiet = RunCaptured({"qhpack", "-q", Path("out.qh1"), tree});
  EXPECT_EQ(quiet.status, 3);
  EXPECT_EQ(quiet.out, "") << "quiet: no progress, notices or summary";
  EXPECT_TRUE(Contains(quiet.err, "a link to a folder")) << "problems are still named";
}

TEST_F(ToolRun, TheStubIsReadWithABound) {
  WriteFile(Path("a.txt"), "a");
  // A sparse file one byte past the limit, and a device that never ends.
  const std::string big = Path("big.exe");
  {
    std::FILE* f = platform::OpenFile(big, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fseek(f, (static_cast<long>(kStubLimitMb) << 20), SEEK_SET), 0);
    std::fputc('x', f);
    std::fclose(f);
  }
  for (const std::string& stub : {big, std::string("/dev/zero")}) {
    const CapturedRun run = RunCaptured({"qhpack", "-s" + stub, Path("out.exe"), Path("a.txt")});
    EXPECT_EQ(run.status, 2) << stub;
    EXPECT_TRUE(Contains(run.err, "Program file(" + stub + ")")) << run.err;
    EXPECT_EQ(ReadFile(Path("out.exe")).size(), 0u) << stub << ": nothing written";
  }
}

// A file read when its block comes: as listed, or named and left out.
TEST_F(ToolRun, AListedFileIsReadExactlyAsListedOrNotAtAll) {
  const PackTexts& texts = EnglishTexts();
  const std::string file = Path("f");
  struct Case {
    const char* what;
    std::string content;  // what the file holds now; "-fifo" makes it a FIFO, "-gone" removes it
    std::size_t listed;
    const char* problem;  // empty: read
  };
  const Case cases[] = {
      {"as listed", "12345", 5, ""},
      {"empty as listed", "", 0, ""},
      {"shorter now", "1234", 5, "changed while it was read"},
      {"longer now", "123456", 5, "changed while it was read"},
      {"gone", "-gone", 5, "does not exist"},
      {"a FIFO now", "-fifo", 5, "changed while it was read"},
  };
  for (const Case& c : cases) {
    platform::RemoveFile(file);
    if (c.content == "-fifo") {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    } else if (c.content != "-gone") {
      WriteFile(file, c.content);
    }
    std::vector<std::uint8_t> buffer(c.listed + 1, 0xEE);
    std::string problem;
    const bool read = ReadListedFile(file, buffer.data(), c.listed, texts, problem);
    EXPECT_EQ(read, std::string(c.problem).empty()) << c.what;
    EXPECT_TRUE(Contains(problem, c.problem)) << c.what << ": " << problem;
    if (read) {
      EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + c.listed), c.content) << c.what;
    }
    EXPECT_EQ(buffer[c.listed], 0xEE) << c.what << ": nothing past the listed size";
  }
}

}  // namespace
}  // namespace qhpack

#endif  // !_WIN32
