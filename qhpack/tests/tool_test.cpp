// The qhpack tool: its command line, the names it stores, and whole runs on files on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "qhpack/tool/command_line.h"
#include "engine_decode.h"
#include "qhpack/tool/pack_run.h"
#include "qhpack/tool/stored_name.h"
#include "tool_support.h"

namespace qhpack {
namespace {

TEST(StoredName, RelativeBackslashSeparatedAndNeverClimbing) {
  struct Case {
    std::string path, stored;
  };
  const Case cases[] = {
      {"a.txt", "a.txt"},
      {"docs\\a.txt", "docs\\a.txt"},
      {"docs/sub/a.txt", "docs\\sub\\a.txt"},
      {".\\docs\\.\\a.txt", "docs\\a.txt"},
      {"\\abs\\a.txt", "abs\\a.txt"},
      {"C:\\abs\\a.txt", "abs\\a.txt"},
      {"c:rel.txt", "rel.txt"},
      {"..\\..\\up\\a.txt", "up\\a.txt"},
      {"x\\..\\..\\y", "y"},
      {"docs\\\\a.txt", "docs\\a.txt"},
      {".", ""},
      {"\\", ""},
      // 0x95 0x5C is one character whose second byte is a backslash: no separator.
      {"\x95\x5C\\\x95\x5C.txt", "\x95\x5C\\\x95\x5C.txt"},
      {"\x95\x5C", "\x95\x5C"},
  };
  for (const Case& c : cases) EXPECT_EQ(StoredName(c.path), c.stored) << c.path;
}

TEST(PackCommandLine, OptionsAnywhereFirstPlainArgumentIsTheArchive) {
  struct Case {
    std::vector<std::string> args;
    bool legal;
    PackCommand expected;
  };
  auto command = [](std::string archive, std::vector<std::string> paths, std::string illegal) {
    PackCommand c;
    c.archive = archive;
    c.paths = paths;
    c.illegalOption = illegal;
    return c;
  };
  auto with = [](PackCommand c, auto change) {
    change(c);
    return c;
  };
  const PackCommand plain = command("o", {"a"}, "");
  const Case cases[] = {
      {{"qhpack", "out.qh1", "a", "b/c"}, true, command("out.qh1", {"a", "b/c"}, "")},
      {{"qhpack", "o", "-pPW", "a", "-j"}, true, with(plain, [](PackCommand& c) { c.password = "PW", c.japanese = true; })},
      {{"qhpack", "-p", "o", "a"}, true, with(plain, [](PackCommand& c) { c.askPassword = true; })},
      {{"qhpack", "-sbin/qhdec", "o", "a"}, true, with(plain, [](PackCommand& c) { c.stubPath = "bin/qhdec"; })},
      {{"qhpack", "-jp", "o", "a"}, true, with(plain, [](PackCommand& c) { c.japanese = true; })},
      {{"qhpack", "-q", "o", "-f", "a"}, true, with(plain, [](PackCommand& c) { c.quiet = c.force = true; })},
      {{"qhpack", "-1", "o", "a"}, true, with(plain, [](PackCommand& c) { c.level = 1; })},
      {{"qhpack", "-9", "o", "-3", "a"}, true, with(plain, [](PackCommand& c) { c.level = 3; })},
      {{"qhpack", "--threads=1", "o", "a"}, true, with(plain, [](PackCommand& c) { c.threads = 1; })},
      {{"qhpack", "o", "a", "--threads=64"}, true, with(plain, [](PackCommand& c) { c.threads = 64; })},
      {{"qhpack", "--help"}, true, with(command("", {}, ""), [](PackCommand& c) { c.help = true; })},
      {{"qhpack", "--version"}, true, with(command("", {}, ""), [](PackCommand& c) { c.version = true; })},
      {{"qhpack", "o", "-x", "a"}, false, command("o", {}, "-x")},
      {{"qhpack", "-s", "o", "a"}, false, command("", {}, "-s")},
      {{"qhpack", "-", "o"}, false, command("", {}, "-")},
      {{"qhpack", "-J", "o"}, false, command("", {}, "-J")},
      {{"qhpack", "-0", "o"}, false, command("", {}, "-0")},
      {{"qhpack", "-12", "o"}, false, command("", {}, "-12")},
      {{"qhpack", "-qf", "o"}, false, command("", {}, "-qf")},
      {{"qhpack", "--threads=0", "o"}, false, command("", {}, "--threads=0")},
      {{"qhpack", "--threads=65", "o"}, false, command("", {}, "--threads=65")},
      {{"qhpack", "--threads=x", "o"}, false, command("", {}, "--threads=x")},
      {{"qhpack", "--threads", "o"}, false, command("", {}, "--threads")},
      {{"qhpack", "--quiet", "o"}, false, command("", {}, "--quiet")},
  };
  for (const Case& c : cases) {
    PackCommand got;
    std::string what;
    for (std::size_t i = 1; i < c.args.size(); ++i) what += c.args[i] + " ";
    EXPECT_EQ(ParsePackCommand(c.args, got), c.legal) << what;
    EXPECT_EQ(got.archive, c.expected.archive) << what;
    EXPECT_EQ(got.illegalOption, c.expected.illegalOption) << what;
    if (!c.legal) continue;
    EXPECT_EQ(got.paths, c.expected.paths) << what;
    EXPECT_EQ(got.password, c.expected.password) << what;
    EXPECT_EQ(got.askPassword, c.expected.askPassword) << what;
    EXPECT_EQ(got.stubPath, c.expected.stubPath) << what;
    EXPECT_EQ(got.japanese, c.expected.japanese) << what;
    EXPECT_EQ(got.quiet, c.expected.quiet) << what;
    EXPECT_EQ(got.force, c.expected.force) << what;
    EXPECT_EQ(got.level, c.expected.level) << what;
    EXPECT_EQ(got.threads, c.expected.threads) << what;
    EXPECT_EQ(got.help, c.expected.help) << what;
    EXPECT_EQ(got.version, c.expected.version) << what;
  }
}

TEST_F(ToolRun, StoresFoldersRecursivelyWithRelativeNamesAndFileTimes) {
  const std::string tree = Path("tree");
  ASSERT_TRUE(platform::MakeFolder(tree));
  ASSERT_TRUE(platform::MakeFolder(Join(tree, "sub")));
  ASSERT_TRUE(platform::MakeFolder(Join(Join(tree, "sub"), "deeper")));
  WriteFile(Join(tree, "b.txt"), "bee bee bee bee bee", 1000000000);
  WriteFile(Join(tree, "a.txt"), "", 1100000000);
  WriteFile(Join(Join(Join(tree, "sub"), "deeper"), "c.bin"), std::string(5000, '\x07') + "end", 946684800);
  WriteFile(Path("single.txt"), "single", 86400);

  const std::string archive = Path("out.qh1");
  ASSERT_EQ(RunPack({"qhpack", "-q", archive, tree, Path("single.txt")}), 0);

  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(archive), "", decoded), "");
  struct Want {
    std::string name, data;
    std::int32_t time;
  };
  // Arguments in command-line order; inside a folder, names in byte order.
  const std::vector<Want> want = {
      {root_ + "\\tree\\a.txt", "", 1100000000},
      {root_ + "\\tree\\b.txt", "bee bee bee bee bee", 1000000000},
      {root_ + "\\tree\\sub\\deeper\\c.bin", std::string(5000, '\x07') + "end", 946684800},
      {root_ + "\\single.txt", "single", 86400},
  };
  ASSERT_EQ(decoded.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(decoded[i].name, want[i].name) << i;
    EXPECT_EQ(std::string(decoded[i].data.begin(), decoded[i].data.end()), want[i].data) << i;
    EXPECT_EQ(decoded[i].time, want[i].time) << i;
  }
}

TEST_F(ToolRun, PasswordSelfExtractingLevelAndThreadOptionsReachTheArchive) {
  WriteFile(Path("f.txt"), "password protected text, password protected text", 5);
  WriteFile(Path("stub.exe"), "MZ-stub-bytes", 5);
  const std::string archive = Path("p.exe");
  ASSERT_EQ(RunPack({"qhpack", "-q", "-pSecret", "-s" + Path("stub.exe"), archive, Path("f.txt")}), 0);
  const std::vector<std::uint8_t> bytes = ReadFile(archive);
  ASSERT_GT(bytes.size(), 13u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "MZ-stub-bytes");
  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(bytes, "Secret", decoded), "");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(std::string(decoded[0].data.begin(), decoded[0].data.end()), "password protected text, password protected text");

  // Levels and threads: the same bytes as the library makes; threads never change them.
  std::vector<std::uint8_t> expected;
  Options options;
  options.level = 1;
  ASSERT_TRUE(WriteArchive({decoded[0]}, options, expected, nullptr));
  for (const char* threads : {"--threads=1", "--threads=2"}) {
    ASSERT_EQ(RunPack({"qhpack", "-q", "-1", threads, Path("one.qh1"), Path("f.txt")}), 0);
    std::vector<Entry> again;
    ASSERT_EQ(DecodeWithEngine(ReadFile(Path("one.qh1")), "", again), "");
    ASSERT_EQ(again.size(), 1u);
    again[0].name = decoded[0].name;
    std::vector<std::uint8_t> same;
    ASSERT_TRUE(WriteArchive(again, options, same, nullptr));
    EXPECT_EQ(same, expected) << threads;
  }
}

// Every way a run can end: what it returns and what is left of the file it was to write.
TEST_F(ToolRun, ExitStatusesAndWhatIsLeftOfTheTarget) {
  WriteFile(Path("ok.txt"), "fine");
  ASSERT_TRUE(platform::MakeFolder(Path("emptydir")));
  ASSERT_TRUE(platform::MakeFolder(Path("folder.qh1")));
  struct Case {
    const char* what;
    std::string before;  // the target's contents before the run; empty: no target
    std::vector<std::string> args;
    int status;
    const char* after;  // "previous": the target is kept; "archive": a new archive of ok.txt
  };
  const std::string target = Path("target.qh1");
  std::vector<std::uint8_t> archiveBefore;
  ASSERT_TRUE(WriteArchive({{"old", {1, 2, 3}, 0}}, Options{}, archiveBefore, nullptr));
  const std::string oldArchive(archiveBefore.begin(), archiveBefore.end());
  const Case cases[] = {
      {"written", "", {"qhpack", "-q", target, Path("ok.txt")}, 0, "archive"},
      {"an archive is replaced", oldArchive, {"qhpack", "-q", target, Path("ok.txt")}, 0, "archive"},
      {"a missing input is left out", "", {"qhpack", "-q", target, Path("ok.txt"), Path("missing.txt")}, 3, "archive"},
      {"a file that is not an archive is kept", "not an archive", {"qhpack", "-q", target, Path("ok.txt")}, 2, "previous"},
      {"an empty file is not an archive", "", {"qhpack", "-q", target, Path("ok.txt")}, 2, "previous"},
      {"-f replaces it", "not an archive", {"qhpack", "-q", "-f", target, Path("ok.txt")}, 0, "archive"},
      {"only missing inputs", oldArchive, {"qhpack", "-q", target, Path("missing.txt")}, 2, "previous"},
      {"only an empty folder", oldArchive, {"qhpack", "-q", target, Path("emptydir")}, 2, "previous"},
      {"unreadable stub", oldArchive, {"qhpack", "-q", "-s" + Path("nostub.exe"), target, Path("ok.txt")}, 2, "previous"},
      {"a folder as stub", oldArchive, {"qhpack", "-q", "-s" + Path("emptydir"), target, Path("ok.txt")}, 2, "previous"},
      {"illegal option", oldArchive, {"qhpack", "-x", target, Path("ok.txt")}, 1, "previous"},
      {"no paths", oldArchive, {"qhpack", target}, 1, "previous"},
      {"help", oldArchive, {"qhpack", "--help", target, Path("ok.txt")}, 0, "previous"},
      {"version", oldArchive, {"qhpack", "--version"}, 0, "previous"},
  };
  for (const Case& c : cases) {
    platform::RemoveFile(target);
    if (!c.before.empty() || std::string(c.what) == "an empty file is not an archive") WriteFile(target, c.before);
    EXPECT_EQ(RunPack(c.args), c.status) << c.what;
    if (std::string(c.after) == "previous") {
      EXPECT_EQ(ReadText(target), c.before) << c.what;
    } else {
      std::vector<Entry> decoded;
      ASSERT_EQ(DecodeWithEngine(ReadFile(target), "", decoded), "") << c.what;
      ASSERT_EQ(decoded.size(), 1u) << c.what;
      EXPECT_EQ(std::string(decoded[0].data.begin(), decoded[0].data.end()), "fine") << c.what;
    }
    EXPECT_EQ(Names(root_), (std::vector<std::string>{"emptydir", "folder.qh1", "ok.txt", "target.qh1"}))
        << c.what << ": leftovers";
  }
  EXPECT_EQ(RunPack({"qhpack", "-q", "-f", Path("folder.qh1"), Path("ok.txt")}), 2) << "a folder is never replaced";
  EXPECT_EQ(Names(Path("folder.qh1")), std::vector<std::string>{});
}

TEST_F(ToolRun, SkipsTheArchiveItselfAndDuplicates) {
  WriteFile(Path("x.txt"), "x");
  const std::string archive = Path("self.qh1");
  std::vector<std::uint8_t> old;
  ASSERT_TRUE(WriteArchive({{"old", {1}, 0}}, Options{}, old, nullptr));
  WriteFile(archive, std::string(old.begin(), old.end()));
  // The archive itself is only noted; the second x.txt is a skipped input.
  ASSERT_EQ(RunPack({"qhpack", "-q", archive, root_, Path("x.txt")}), 3);
  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(archive), "", decoded), "");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].name, root_ + "\\x.txt");
}

}  // namespace
}  // namespace qhpack
