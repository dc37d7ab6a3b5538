// Writing and comparing single entries against a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/archive.h"
#include "fake_console.h"
#include "platform/files.h"
#include "platform/text.h"
#include "qhdec/comparison.h"
#include "qhdec/console_callback.h"
#include "qhdec/output_file.h"
#include "qhdec/output_writer.h"
#include "testing/scratch_folder.h"

namespace qhdec {
namespace {

using testing::FakeConsole;

// A test path written with '\\' between folders, as the system spells it (POSIX: '/').
std::string H(std::string path) {
#if !defined(_WIN32)
  // On POSIX each '\\' becomes '/', so "a\\b\\c.txt" turns into "a/b/c.txt"; on Windows the path
  // is returned unchanged.
  for (char& c : path)
    if (c == '\\') c = '/';
#endif
  return path;
}

// One entry as a test describes it: the stored name with '\\' between folders, the contents, and a
// 32-bit time that DirectoryBlock stores next to the size.
struct TestEntry {
  std::string name;
  std::string data;
  std::int32_t time;
};

// A decoded directory block as the engine reads it: sizes, times, zero-ended names.
std::vector<std::uint8_t> DirectoryBlock(const std::vector<TestEntry>& entries) {
  // The block is three runs, not one record per entry: every size, then every time, then every
  // zero-ended name. Each number is four bytes, high byte first. For example, one entry "a"
  // holding "xy" at time 5 gives 00 00 00 02, then 00 00 00 05, then 'a' 00, which is ten bytes.
  std::vector<std::uint8_t> block;
  auto put32 = [&block](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) block.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  for (const auto& e : entries) put32(static_cast<std::uint32_t>(e.data.size()));
  for (const auto& e : entries) put32(static_cast<std::uint32_t>(e.time));
  for (const auto& e : entries) {
    block.insert(block.end(), e.name.begin(), e.name.end());
    block.push_back(0);
  }
  return block;
}

class EntryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<qhtest::ScratchFolder>("entry_files_");
    folder_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  // Keeps the entries and the block in the fixture, so the bytes that Data() hands out stay put
  // while the test runs. dataSize is the sum of the contents' sizes: 3 + 0 = 3 in
  // WriteEntryMakesFoldersAndSetsTimes. EXPECT rather than ASSERT lets the caller receive the null
  // result.
  std::unique_ptr<engine::Directory> Parse(const std::vector<TestEntry>& entries) {
    entries_ = entries;
    block_ = DirectoryBlock(entries);
    std::int64_t dataSize = 0;
    for (const auto& e : entries) dataSize += static_cast<std::int64_t>(e.data.size());
    auto directory = engine::Directory::Parse(block_.data(), block_.size(), static_cast<std::int32_t>(entries.size()),
                                              dataSize, &callback_);
    EXPECT_NE(directory, nullptr);
    return directory;
  }
  // Points into entries_, so it is valid only until the next Parse replaces them.
  const std::uint8_t* Data(std::size_t i) const {
    return reinterpret_cast<const std::uint8_t*>(entries_[i].data.data());
  }

  std::string Read(const std::string& path) const {
    std::FILE* f = platform::OpenFile(path, "rb");
    // The "<missing>" marker keeps a file that is absent apart from an empty one, which reads as
    // "".
    if (f == nullptr) return "<missing>";
    std::string out;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
    return out;
  }
  void Write(const std::string& path, const std::string& bytes) const {
    std::FILE* f = platform::OpenFile(path, "wb");
    // An ASSERT inside a void helper ends only this helper, not the test that called it.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // Everything in the scratch folder: no temporary file may stay behind.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    // The paths are made relative and written with '/' so the lists match on every system, and
    // sorting removes any dependence on the order the directory is walked in.
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder_))
      names.push_back(item.path().lexically_relative(folder_).generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<qhtest::ScratchFolder> scratch_;
  std::string folder_;
  FakeConsole console_;
  // callback_ is built from console_, so console_ must stay declared above it. Everything the
  // engine reports through the callback then lands in console_.out.
  ConsoleCallback callback_{console_};
  std::vector<TestEntry> entries_;
  std::vector<std::uint8_t> block_;
};

// The first OutputFile goes out of scope without Keep. The target still holds its old bytes, and
// the listing shows that no other file stayed behind. The second OutputFile calls Keep, which puts
// "new" in place under the same name.
TEST_F(EntryFilesTest, OutputFileReplacesTheTargetOnlyWhenKept) {
  const std::string target = H(folder_ + "\\target.txt");
  Write(target, "old contents");
  {
    OutputFile file(target);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write("half", 4));
    EXPECT_EQ(Read(target), "old contents");  // nothing changes while writing
  }  // dropped without Keep: the write failed half way
  EXPECT_EQ(Read(target), "old contents");
  EXPECT_EQ(Listing(), std::vector<std::string>{"target.txt"});

  OutputFile file(target);
  ASSERT_TRUE(file.Write("new", 3));
  EXPECT_EQ(file.Keep(), OutputFile::KeepResult::kKept);
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(Listing(), std::vector<std::string>{"target.txt"});
}

// The output folder "new\\out\\" does not exist before the call. Writing entry 0 has to create
// new, out, a and b. The empty entry still gets a file and its stored time.
TEST_F(EntryFilesTest, WriteEntryMakesFoldersAndSetsTimes) {
  auto directory = Parse({{"a\\b\\c.txt", "abc", 1000000000}, {"empty.txt", "", 1234567890}});
  const std::string out = H(folder_ + "\\new\\out\\");
  // WriteEntry takes the entry index through a pointer and returns 0 on success.
  for (std::int32_t i = 0; i < 2; ++i) EXPECT_EQ(WriteEntry(*directory, out, &i, Data(i)), 0);
  EXPECT_EQ(Read(out + H("a\\b\\c.txt")), "abc");
  EXPECT_EQ(Read(out + "empty.txt"), "");
  platform::FileStatus status;
  ASSERT_TRUE(platform::GetFileStatus(out + "empty.txt", status));
  EXPECT_EQ(status.modifiedTime, 1234567890);
  ASSERT_TRUE(platform::GetFileStatus(out + H("a\\b\\c.txt"), status));
  EXPECT_EQ(status.modifiedTime, 1000000000);
  EXPECT_EQ(console_.out, "");
}

TEST_F(EntryFilesTest, WriteEntryFailuresAreReportedAndLeaveNothingBehind) {
  Write(H(folder_ + "\\blocker"), "a file where a folder should be");
  std::filesystem::create_directories(folder_ + "/taken");
  auto directory = Parse({{"blocker\\x.txt", "x", 0}, {"taken", "y", 0}, {"..\\up.txt", "z", 0}});
  const std::string out = H(folder_ + "\\");
  std::int32_t i = 0;
  EXPECT_EQ(WriteEntry(*directory, out, &i, Data(0)), -1);
  EXPECT_EQ(console_.out, "Message(2077):\nFolder(" + H(folder_ + "\\blocker") +
                              ") cannot be made(mkdir)\nProcess can not continue. Thus stopped.\n");
  console_.out.clear();
  i = 1;
  EXPECT_EQ(WriteEntry(*directory, out, &i, Data(1)), -1);
  EXPECT_EQ(console_.out,
            "Message(2043):\nFile(" + H(folder_ + "\\taken") + ") cannot be opened.(fopen)\nProcess can not continue. Thus stopped.\n");
  console_.out.clear();
  i = 2;
  // An unsafe name is skipped: the run goes on with the next entry.
  EXPECT_EQ(WriteEntry(*directory, out, &i, Data(2)), kWriteSkipped);
#if defined(_WIN32)
  // The name is shown with the host's separator, so on POSIX the stored '\\' appears as '/'.
  const std::string shown = "..\\up.txt";
#else
  const std::string shown = "../up.txt";
#endif
  EXPECT_EQ(console_.out, "Message(2079):\nFile name(" + shown +
                              ") points outside the output folder, at a device or through a link.\n"
                              "This file is skipped.\n");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"blocker", "taken"}));
}

TEST_F(EntryFilesTest, CompareEntryChecksInOrderAndAsks) {
  const std::int32_t t = 1000000000;
  auto directory = Parse({{"same.txt", "ABC", t},
                          {"first.txt", "ABC", t},
                          {"empty.txt", "", t},
                          {"folder", "12345", t},
                          {"gone.txt", "x", t}});
  const std::string out = H(folder_ + "\\");
  Write(out + "same.txt", "ABC");
  Write(out + "first.txt", "aBC");
  Write(out + "empty.txt", "");
  for (const char* name : {"same.txt", "first.txt", "empty.txt"}) ASSERT_TRUE(platform::SetFileTimes(out + name, t + 1));
  // A folder stands where "folder" (5 bytes) is expected, so it is reported as a size mismatch of
  // 0 against 5 bytes.
  std::filesystem::create_directories(folder_ + "/folder");
  callback_.allYes = true;

  const struct {
    std::int32_t index;
    std::int32_t result;
    std::string asked;
  } cases[] = {
      {0, -1, ""},
      {1, 0,
       "Question(4076):\nContents of previous file and compressed file is not match.\na data of a address 0 bytes of a "
       "file(" + out + "first.txt) is not match.\n[0x41] [0x61]\nDo you continue\x81\x48 [y/n]:All YES.\n"},
      {2, -1, ""},
      {3, 0,
       "Question(4071):\nContents of previous file and compressed file is not match.\na filesize is not match.\n"
       "a file : (" + out + "folder)\nSize : (0 bytes, 5 bytes)\nDo you  continue? [y/n]:All YES.\n"},
      {4, 0,
       "Question(4070):\nData of previous file and compressed file is not match.\na file(" + out +
           "gone.txt) does not exist.\nDo you continue? [y/n]:All YES.\n"},
  };
  for (const auto& c : cases) {
    console_.out.clear();
    EXPECT_EQ(CompareEntry(*directory, out, &c.index, Data(static_cast<std::size_t>(c.index))), c.result) << c.index;
    EXPECT_EQ(console_.out, platform::Cp932ToHostLenient(c.asked));  // the catalogue's CP932 as host text
  }
}

}  // namespace
}  // namespace qhdec
