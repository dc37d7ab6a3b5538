// The qhpack tool: its command line, the names it stores, and whole runs on files on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "engine_decode.h"
#include "pack_run.h"
#include "platform/directory_listing.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/text.h"
#include "stored_name.h"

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
  auto command = [](std::string archive, std::vector<std::string> paths, std::string password, bool ask,
                    std::string stub, bool japanese, std::string illegal) {
    PackCommand c;
    c.archive = archive;
    c.paths = paths;
    c.password = password;
    c.askPassword = ask;
    c.stubPath = stub;
    c.japanese = japanese;
    c.illegalOption = illegal;
    return c;
  };
#if defined(_WIN32)
  const std::string bc = "b\\c", stub = "bin\\qhdec";  // Windows paths get backslashes
#else
  const std::string bc = "b/c", stub = "bin/qhdec";  // host paths stay as typed
#endif
  const Case cases[] = {
      {{"qhpack", "out.qh1", "a", "b/c"}, true, command("out.qh1", {"a", bc}, "", false, "", false, "")},
      {{"qhpack", "out.qh1", "-pPW", "a", "-j"}, true, command("out.qh1", {"a"}, "PW", false, "", true, "")},
      {{"qhpack", "-p", "out.qh1", "a"}, true, command("out.qh1", {"a"}, "", true, "", false, "")},
      {{"qhpack", "-sbin/qhdec", "x.exe", "a"}, true, command("x.exe", {"a"}, "", false, stub, false, "")},
      {{"qhpack", "-jp", "o", "a"}, true, command("o", {"a"}, "", false, "", true, "")},
      {{"qhpack", "o", "-x", "a"}, false, command("o", {}, "", false, "", false, "-x")},
      {{"qhpack", "-s", "o", "a"}, false, command("", {}, "", false, "", false, "-s")},
      {{"qhpack", "-", "o"}, false, command("", {}, "", false, "", false, "-")},
      {{"qhpack", "-J", "o"}, false, command("", {}, "", false, "", false, "-J")},
  };
  for (const Case& c : cases) {
    PackCommand got;
    const std::string what = c.args.size() > 1 ? c.args[1] + " ..." : "";
    EXPECT_EQ(ParsePackCommand(c.args, got), c.legal) << what;
    EXPECT_EQ(got.archive, c.expected.archive) << what;
    EXPECT_EQ(got.illegalOption, c.expected.illegalOption) << what;
    if (!c.legal) continue;
    EXPECT_EQ(got.paths, c.expected.paths) << what;
    EXPECT_EQ(got.password, c.expected.password) << what;
    EXPECT_EQ(got.askPassword, c.expected.askPassword) << what;
    EXPECT_EQ(got.stubPath, c.expected.stubPath) << what;
    EXPECT_EQ(got.japanese, c.expected.japanese) << what;
  }
}

// A scratch folder under the test's working folder, removed again at the end. Its name
// carries the test's own: the tests run as separate processes side by side, in one
// working folder.
class ToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::string("qhpack_tool_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    RemoveTree(root_);
    ASSERT_TRUE(platform::MakeFolder(root_));
  }
  void TearDown() override { RemoveTree(root_); }

  static void RemoveTree(const std::string& path) {
    std::vector<platform::FolderItem> items;
    if (!platform::ListFolder(path, items)) {
      platform::RemoveFile(path);
      return;
    }
    for (const auto& item : items) {
      const std::string child = platform::hostpath::Join(path, item.name);
      if (item.isFolder && !item.isLink) RemoveTree(child);
      else platform::RemoveFile(child);
    }
    platform::RemoveFolder(path);
  }

  static void WriteFile(const std::string& path, const std::string& content, std::int64_t time) {
    std::FILE* f = platform::OpenFile(path, "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    ASSERT_TRUE(platform::SetFileTimes(path, time)) << path;
  }

  static std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::vector<std::uint8_t> data;
    std::FILE* f = platform::OpenFile(path, "rb");
    if (!f) return data;
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    return data;
  }

  std::vector<std::string> Names(const std::string& folder) {
    std::vector<platform::FolderItem> items;
    platform::ListFolder(folder, items);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    return names;
  }

  // A path written as in the tests' sources (CP932, '\\' between folders) as the system
  // spells it: the stored name of such a path is the text itself.
  static std::string H(const std::string& cp932Path) { return platform::HostPathFromCp932(cp932Path); }

  std::string root_;
};

TEST_F(ToolRun, StoresFoldersRecursivelyWithRelativeNamesAndFileTimes) {
  const std::string tree = root_ + "\\tree";  // CP932 text; H() gives the host path
  ASSERT_TRUE(platform::MakeFolder(H(tree)));
  ASSERT_TRUE(platform::MakeFolder(H(tree + "\\sub")));
  ASSERT_TRUE(platform::MakeFolder(H(tree + "\\sub\\deeper")));
  ASSERT_TRUE(platform::MakeFolder(H(tree + "\\\x95\x5C")));  // a Japanese folder name ending in 0x5C
  WriteFile(H(tree + "\\b.txt"), "bee bee bee bee bee", 1000000000);
  WriteFile(H(tree + "\\a.txt"), "", 1100000000);
  WriteFile(H(tree + "\\sub\\deeper\\c.bin"), std::string(5000, '\x07') + "end", 946684800);
  WriteFile(H(tree + "\\\x95\x5C\\\x93\xfa\x96\x7b.txt"), "nihon", 1234567890);
  WriteFile(H(root_ + "\\single.txt"), "single", 86400);

  const std::string archive = root_ + "\\out.qh1";
  ASSERT_EQ(RunPack({"qhpack", H(archive), H(tree), H(root_ + "\\single.txt")}), 0);

  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(H(archive)), "", decoded), "");
  struct Want {
    std::string name, data;
    std::int32_t time;
  };
  // Arguments in command-line order; inside a folder, names in byte order (0x95 after 's').
  const std::vector<Want> want = {
      {root_ + "\\tree\\a.txt", "", 1100000000},
      {root_ + "\\tree\\b.txt", "bee bee bee bee bee", 1000000000},
      {root_ + "\\tree\\sub\\deeper\\c.bin", std::string(5000, '\x07') + "end", 946684800},
      {root_ + "\\tree\\\x95\x5C\\\x93\xfa\x96\x7b.txt", "nihon", 1234567890},
      {root_ + "\\single.txt", "single", 86400},
  };
  ASSERT_EQ(decoded.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(decoded[i].name, want[i].name) << i;
    EXPECT_EQ(std::string(decoded[i].data.begin(), decoded[i].data.end()), want[i].data) << i;
    EXPECT_EQ(decoded[i].time, want[i].time) << i;
  }
}

TEST_F(ToolRun, PasswordAndSelfExtractingOptionsReachTheArchive) {
  WriteFile(H(root_ + "\\f.txt"), "password protected text", 5);
  WriteFile(H(root_ + "\\stub.exe"), "MZ-stub-bytes", 5);
  const std::string archive = root_ + "\\p.exe";
  ASSERT_EQ(RunPack({"qhpack", "-pSecret", "-s" + H(root_ + "\\stub.exe"), H(archive), H(root_ + "\\f.txt")}), 0);
  const std::vector<std::uint8_t> bytes = ReadFile(H(archive));
  ASSERT_GT(bytes.size(), 13u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "MZ-stub-bytes");
  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(bytes, "Secret", decoded), "");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(std::string(decoded[0].data.begin(), decoded[0].data.end()), "password protected text");
}

TEST_F(ToolRun, FailuresWriteNothingAndKeepAnExistingArchive) {
  WriteFile(H(root_ + "\\ok.txt"), "fine", 5);
  const std::string archive = root_ + "\\keep.qh1";
  WriteFile(H(archive), "previous archive", 5);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {"missing input", {"qhpack", H(archive), H(root_ + "\\ok.txt"), H(root_ + "\\missing.txt")}, 2},
      {"unreadable stub", {"qhpack", "-s" + H(root_ + "\\nostub.exe"), H(archive), H(root_ + "\\ok.txt")}, 2},
      {"illegal option", {"qhpack", "-q", H(archive), H(root_ + "\\ok.txt")}, 1},
      {"no paths", {"qhpack", H(archive)}, 1},
      {"only an empty folder", {"qhpack", H(archive), H(root_ + "\\emptydir")}, 2},
  };
  ASSERT_TRUE(platform::MakeFolder(H(root_ + "\\emptydir")));
  for (const Case& c : cases) {
    EXPECT_EQ(RunPack(c.args), c.code) << c.what;
    const std::vector<std::uint8_t> after = ReadFile(H(archive));
    EXPECT_EQ(std::string(after.begin(), after.end()), "previous archive") << c.what;
    EXPECT_EQ(Names(H(root_)), (std::vector<std::string>{"emptydir", "keep.qh1", "ok.txt"})) << c.what << ": leftovers";
  }
}

TEST_F(ToolRun, SkipsTheArchiveItselfAndDuplicates) {
  WriteFile(H(root_ + "\\x.txt"), "x", 5);
  const std::string archive = root_ + "\\self.qh1";
  WriteFile(H(archive), "old", 5);
  ASSERT_EQ(RunPack({"qhpack", H(archive), H(root_), H(root_ + "\\x.txt")}), 0);
  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(H(archive)), "", decoded), "");
  ASSERT_EQ(decoded.size(), 1u);
  EXPECT_EQ(decoded[0].name, root_ + "\\x.txt");
}

}  // namespace
}  // namespace qhpack
