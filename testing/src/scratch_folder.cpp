/*
 * Gives each test a folder of its own, named from a prefix and the running test, emptied when it
 * is made and removed when it goes unless the test failed. RemoveTree deletes depth-first and
 * removes links rather than what they lead to. Write, Read and Exists work on names inside the
 * folder through Path, and FullPath turns the relative folder into an absolute one. Problems
 * surface as gtest expectation failures, and each method still returns a usable value.
 */
#include "testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/directory_listing.h"
#include "platform/files.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qhtest {
namespace {

std::string RunningTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test the name is a fixed one, so every such folder shares it.
  if (info == nullptr) return "outside_a_test";
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterised tests carry '/' in their names.
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  return name;
}

}  // namespace

void RemoveTree(const std::string& path) {
  platform::FileStatus status;
  if (!platform::GetLinkStatus(path, status)) return;
  std::vector<platform::FolderItem> items;
  // A link, or anything that cannot be listed as a folder, is removed as a file first, and only as
  // a folder when that fails.
  if (status.isLink || !platform::ListFolder(path, items)) {
    if (!platform::RemoveFile(path)) platform::RemoveFolder(path);  // a link to a folder, on Windows
    return;
  }
  // Children go first so the folder is empty when it is removed.
  for (const auto& item : items) {
    const std::string child = JoinPath(path, item.name);
    RemoveTree(child);
  }
  platform::RemoveFolder(path);
}

ScratchFolder::ScratchFolder(const std::string& prefix)
    : path_(prefix + RunningTestName()) {
  RemoveTree(path_);  // a folder kept by an earlier failing run
  EXPECT_TRUE(platform::MakeFolder(path_)) << path_;
}

ScratchFolder::~ScratchFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // After a failed test the folder is left as it is; the next run's constructor clears it.
  if (info == nullptr || !info->result()->Failed()) RemoveTree(path_);
}

std::string ScratchFolder::FullPath() const {
#if defined(_WIN32)
  char buffer[MAX_PATH];
  const DWORD length = GetFullPathNameA(path_.c_str(), MAX_PATH, buffer, nullptr);
  EXPECT_TRUE(length > 0 && length < MAX_PATH) << path_;
  return length > 0 && length < MAX_PATH ? std::string(buffer, length) : path_;
#else
  char buffer[4096];
  const bool known = getcwd(buffer, sizeof buffer) != nullptr;
  EXPECT_TRUE(known) << path_;
  // The relative path is joined to the working folder, with '/' between.
  return known ? std::string(buffer) + '/' + path_ : path_;
#endif
}

std::string ScratchFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string file = Path(name);
  std::FILE* f = platform::OpenFile(file, "wb");
  EXPECT_NE(f, nullptr) << file;
  // When the file cannot be opened, its path is still returned.
  if (f == nullptr) return file;
  EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size()) << file;
  EXPECT_EQ(std::fclose(f), 0) << file;
  return file;
}

std::string ScratchFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  return Write(name, std::string(bytes.begin(), bytes.end()));
}

std::string ScratchFolder::Read(const std::string& name) const {
  std::string bytes;
  std::FILE* f = platform::OpenFile(Path(name), "rb");
  // A missing file reads as an empty string, the same as an empty file.
  if (f == nullptr) return bytes;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

bool ScratchFolder::Exists(const std::string& name) const {
  platform::FileStatus status;
  return platform::GetLinkStatus(Path(name), status);
}

}  // namespace qhtest
