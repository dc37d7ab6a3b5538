// Names as users have them, through the file primitives: every name reaches the file system
// byte for byte, new files are made only where nothing stands, replacing keeps what the
// user could not write, and links inside a folder are seen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/directory_listing.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

using platform::hostpath::Join;

struct NameCase {
  const char* what;
  std::string folder;  // made first when not empty
  std::string name;
};

std::vector<NameCase> Names() {
#if defined(_WIN32)
  // Host text on Windows is CP932.
  return {
      {"plain", "", "plain.txt"},
      {"Japanese, trail byte 0x5C", "", "\x95\x5C.txt"},
      {"folder ending in a trail byte 0x5C", "\x95\x5C", "\x83\x5C.txt"},
      {"half-width katakana", "", "\xB1\xB2.txt"},
      {"long name", "", std::string(180, 'n') + ".txt"},
  };
#else
  return {
      {"plain", "", "plain.txt"},
      {"Latin with accents", "", "caf\xC3\xA9 Ma\xC3\x9F.txt"},
      {"Cyrillic", "", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt"},
      {"CJK outside CP932", "", "\xE4\xB8\x82\xF0\xA0\x80\x8B.txt"},
      {"emoji", "", "\xF0\x9F\x98\x80.txt"},
      // "ぁ" is E3 81 81: read as CP932, its last byte would swallow the '/' after it.
      {"UTF-8 bytes like a lead byte, then '/'", "\xE3\x81\x81", "x.txt"},
      {"UTF-8 'é' folder, then '/'", "caf\xC3\xA9", "\xC3\xA9.txt"},
      {"a backslash is part of a name", "", "a\\b.txt"},
      {"250 bytes", "", std::string(246, 'n') + ".txt"},
  };
#endif
}

class HostNames : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = platform::Format("platform_names_%u_%s", platform::MilliCounter(),
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(platform::MakeFolder(root_));
  }
  void TearDown() override { RemoveTree(root_); }

  static void RemoveTree(const std::string& path) {
    platform::FileStatus status;
    if (platform::GetLinkStatus(path, status) && status.isFolder && !status.isLink) {
      std::vector<platform::FolderItem> items;
      platform::ListFolder(path, items);
      for (const auto& item : items) RemoveTree(Join(path, item.name));
      platform::RemoveFolder(path);
      return;
    }
#if defined(_WIN32)
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    platform::RemoveFile(path);
  }

  static bool WriteNew(const std::string& path, const std::string& bytes) {
    std::FILE* f = platform::CreateNewFile(path);
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
  }

  static std::string Read(const std::string& path) {
    std::FILE* f = platform::OpenFile(path, "rb");
    if (f == nullptr) return "<missing>";
    std::string out;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return out;
  }

  // Writes `bytes` beside `target` and puts them in its place.
  static platform::ReplaceResult Replace(const std::string& target, const std::string& bytes, std::string& temporary) {
    std::FILE* f = platform::CreateTemporaryBeside(target, temporary);
    if (f == nullptr) return platform::ReplaceResult::kFailed;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return platform::ReplaceWithTemporary(temporary, target);
  }

  static std::vector<std::string> Listing(const std::string& folder) {
    std::vector<platform::FolderItem> items;
    platform::ListFolder(folder, items);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    return names;
  }

  static void MakeReadOnly(const std::string& path) {
#if defined(_WIN32)
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
#else
    chmod(path.c_str(), 0444);
#endif
  }

  std::string root_;
};

TEST_F(HostNames, EveryNameIsCreatedExclusivelyReplacedAndListedAsItIs) {
  int row = 0;
  for (const NameCase& c : Names()) {
    SCOPED_TRACE(c.what);
    const std::string rowFolder = Join(root_, "row" + std::to_string(row++));
    ASSERT_TRUE(platform::MakeFolder(rowFolder));
    const std::string folder = c.folder.empty() ? rowFolder : Join(rowFolder, c.folder);
    if (!c.folder.empty()) {
      ASSERT_TRUE(platform::MakeFolder(folder));
    }
    const std::string path = Join(folder, c.name);

    ASSERT_TRUE(WriteNew(path, "first"));
    EXPECT_EQ(Listing(folder), std::vector<std::string>{c.name});  // the very bytes, nothing else
    EXPECT_EQ(platform::CreateNewFile(path), nullptr);             // the name is taken
    EXPECT_EQ(Read(path), "first");

    // The temporary name is short and sits beside the target, even for a name as long as
    // the system allows.
    std::string temporary;
    ASSERT_EQ(Replace(path, "second", temporary), platform::ReplaceResult::kReplaced);
    EXPECT_EQ(platform::hostpath::FolderPart(temporary), platform::hostpath::FolderPart(path));
    const std::string temporaryName = temporary.substr(platform::hostpath::FolderPart(temporary).size());
    EXPECT_EQ(temporaryName.size(), 11u) << temporaryName;
    EXPECT_EQ(temporaryName.substr(0, 3), ".qh");
    EXPECT_EQ(Read(path), "second");
    EXPECT_EQ(Listing(folder), std::vector<std::string>{c.name});  // the temporary is gone

    // A file the user could not write stays as it is.
    MakeReadOnly(path);
    EXPECT_EQ(Replace(path, "third", temporary), platform::ReplaceResult::kReadOnly);
    EXPECT_EQ(Read(path), "second");
    platform::RemoveFile(temporary);
    RemoveTree(rowFolder);
  }
}

TEST_F(HostNames, TemporaryNamesDiffer) {
  const std::string target = Join(root_, "t.txt");
  std::string first, second;
  std::FILE* a = platform::CreateTemporaryBeside(target, first);
  std::FILE* b = platform::CreateTemporaryBeside(target, second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  std::fclose(a);
  std::fclose(b);
  EXPECT_NE(first, second);
  EXPECT_EQ(Listing(root_).size(), 2u);
}

TEST_F(HostNames, ReplacingAFileThatIsNotThereMakesIt) {
  const std::string target = Join(root_, "new.txt");
  std::string temporary;
  ASSERT_EQ(Replace(target, "made", temporary), platform::ReplaceResult::kReplaced);
  EXPECT_EQ(Read(target), "made");
  EXPECT_EQ(Listing(root_), std::vector<std::string>{"new.txt"});
}

TEST_F(HostNames, PathCrossesLinkOnlyForExistingComponents) {
  ASSERT_TRUE(platform::MakeFolder(Join(root_, "real")));
  EXPECT_FALSE(platform::PathCrossesLink(root_, "real"));
  EXPECT_FALSE(platform::PathCrossesLink(root_, Join("real", "x.txt")));
  EXPECT_FALSE(platform::PathCrossesLink(root_, Join("missing", "deeper")));
}

#if !defined(_WIN32)
// A superuser may write any file, so "could the user write it" is answered from the mode
// bits as well: a file without any write bit is read-only for everyone, root included.
TEST_F(HostNames, ReplacingKeepsPermissionBitsAndRefusesReadOnlyForEveryone) {
  const std::string target = Join(root_, "mode.txt");
  ASSERT_TRUE(WriteNew(target, "x"));
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  std::string temporary;
  ASSERT_EQ(Replace(target, "y", temporary), platform::ReplaceResult::kReplaced);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  platform::FileStatus status;
  ASSERT_TRUE(platform::GetFileStatus(target, status));
  EXPECT_FALSE(status.writable);
  EXPECT_EQ(status.mode & 0777, 0444u);
  EXPECT_EQ(Replace(target, "z", temporary), platform::ReplaceResult::kReadOnly);
  EXPECT_EQ(Read(target), "y");
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  platform::RemoveFile(temporary);
}

TEST_F(HostNames, CreateNewFileNeverFollowsALink) {
  const std::string outside = root_ + "_outside";
  ASSERT_TRUE(platform::MakeFolder(outside));
  const std::string planted = Join(root_, "planted.txt");
  // A dangling link whose target would be created by following it.
  ASSERT_EQ(symlink(("../" + outside + "/victim.txt").c_str(), planted.c_str()), 0);
  EXPECT_EQ(platform::CreateNewFile(planted), nullptr);
  EXPECT_EQ(Listing(outside), std::vector<std::string>{});
  // A link to an existing file: refused as well, the file keeps its bytes.
  const std::string victim = Join(outside, "existing.txt");
  ASSERT_TRUE(WriteNew(victim, "keep"));
  const std::string second = Join(root_, "second.txt");
  ASSERT_EQ(symlink(("../" + victim).c_str(), second.c_str()), 0);
  EXPECT_EQ(platform::CreateNewFile(second), nullptr);
  EXPECT_EQ(Read(victim), "keep");

  platform::FileStatus status;
  ASSERT_TRUE(platform::GetLinkStatus(planted, status));
  EXPECT_TRUE(status.isLink);
  EXPECT_FALSE(platform::GetFileStatus(planted, status));  // following it finds nothing
  RemoveTree(outside);
}

TEST_F(HostNames, PathCrossesLinkSeesPlantedLinks) {
  const std::string outside = root_ + "_elsewhere";
  ASSERT_TRUE(platform::MakeFolder(outside));
  ASSERT_TRUE(platform::MakeFolder(Join(root_, "real")));
  ASSERT_EQ(symlink(("../" + outside).c_str(), Join(root_, "link").c_str()), 0);
  ASSERT_EQ(symlink(("../../" + outside).c_str(), Join(root_, "real/deep").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", Join(root_, "dangling").c_str()), 0);
  struct Case {
    const char* relative;
    bool crosses;
  } cases[] = {
      {"link/x.txt", true},     {"link", true},           {"real/deep/x.txt", true},
      {"dangling", true},       {"real/x.txt", false},    {"real/new/x.txt", false},
      {"./real/x.txt", false},  {"missing/link/x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::PathCrossesLink(root_, c.relative), c.crosses) << c.relative;
  // The root itself may be a link: the user chose it.
  const std::string linkedRoot = root_ + "_root";
  ASSERT_EQ(symlink(root_.c_str(), linkedRoot.c_str()), 0);
  EXPECT_FALSE(platform::PathCrossesLink(linkedRoot, "real/x.txt"));
  unlink(linkedRoot.c_str());
  RemoveTree(outside);
}
#endif

}  // namespace
