#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#if !defined(_WIN32)
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/system.h"
#include "platform/text.h"
#include "testing/scratch_folder.h"

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<qhtest::ScratchFolder>("platform_files_");
    folder_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }
  std::string In(const std::string& name) const { return platform::hostpath::Join(folder_, name); }
  std::unique_ptr<qhtest::ScratchFolder> scratch_;
  std::string folder_;
};

TEST_F(FilesTest, CreatesWritesTimestampsRenamesAndDeletes) {
#if defined(_WIN32)
  // A Japanese name whose second byte is '\' must stay one name, not a folder.
  const std::string name = In("\x95\x5C.txt");
#else
  // The same name in UTF-8: host bytes reach the file system unchanged.
  const std::string name = In("\xE8\xA1\xA8.txt");
#endif
  std::FILE* f = platform::OpenFile(name, "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite("hello", 1, 5, f), 5u);
  ASSERT_EQ(std::fclose(f), 0);

  // 2040-01-01 00:00:00 UTC: past the 32-bit limit of 2038-01-19.
  const std::int64_t when = 2208988800LL;
  ASSERT_TRUE(platform::SetFileTimes(name, when));
  platform::FileStatus st;
  ASSERT_TRUE(platform::GetFileStatus(name, st));
  EXPECT_FALSE(st.isFolder);
  EXPECT_EQ(st.size, 5);
  EXPECT_EQ(st.modifiedTime, when);

  const std::string other = In("other.txt");
  f = platform::OpenFile(other, "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_TRUE(platform::RenameReplacing(name, other));
  EXPECT_FALSE(platform::GetFileStatus(name, st));
  ASSERT_TRUE(platform::GetFileStatus(other, st));
  EXPECT_EQ(st.size, 5);

  EXPECT_TRUE(platform::RemoveFile(other));
  EXPECT_FALSE(platform::GetFileStatus(other, st));
  EXPECT_FALSE(platform::RemoveFile(other));
}

TEST_F(FilesTest, NameEndingInABackslashTrailByteIsAFile) {
  // 0x95 0x5C as the last two bytes: on Windows the 0x5C is half of a character, not a
  // separator; on POSIX both are bytes of the name as they stand.
  const std::string name = In("a\x95\x5C");
  std::FILE* f = platform::OpenFile(name, "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite("abc", 1, 3, f), 3u);
  ASSERT_EQ(std::fclose(f), 0);
  platform::FileStatus st;
  ASSERT_TRUE(platform::GetFileStatus(name, st));
  EXPECT_FALSE(st.isFolder);
  EXPECT_EQ(st.size, 3);
  EXPECT_TRUE(platform::RemoveFile(name));
}

TEST_F(FilesTest, FolderStatusAndMissingParent) {
  platform::FileStatus st;
  ASSERT_TRUE(platform::GetFileStatus(folder_, st));
  EXPECT_TRUE(st.isFolder);
  EXPECT_FALSE(platform::MakeFolder(In("missing") + platform::hostpath::kSeparator + "child"));
}

#if !defined(_WIN32)
// A name that is no file, folder or link says what it is, whether asked about itself or
// through a link, so that a caller can name it in a message without opening it.
TEST_F(FilesTest, SpecialFilesSayWhatTheyAre) {
  using Special = platform::FileStatus::Special;
  ASSERT_EQ(mkfifo(In("fifo").c_str(), 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = In("sock");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(sock);
  std::FILE* f = platform::OpenFile(In("plain"), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  ASSERT_EQ(symlink("fifo", In("to_fifo").c_str()), 0);

  const struct {
    std::string path;
    Special special;
  } cases[] = {
      {In("fifo"), Special::kFifo},   {In("sock"), Special::kSocket}, {"/dev/null", Special::kDevice},
      {In("plain"), Special::kNone},  {folder_, Special::kNone},      {In("to_fifo"), Special::kFifo},
  };
  for (const auto& c : cases) {
    platform::FileStatus st;
    ASSERT_TRUE(platform::GetFileStatus(c.path, st)) << c.path;
    EXPECT_EQ(st.special, c.special) << c.path;
  }
  platform::FileStatus link;
  ASSERT_TRUE(platform::GetLinkStatus(In("to_fifo"), link));
  EXPECT_TRUE(link.isLink);
  EXPECT_EQ(link.special, Special::kNone);
}
#endif

TEST(System, OwnProgramPathNamesAnExistingFile) {
  std::string self = platform::OwnProgramPath();
  ASSERT_FALSE(self.empty());
  platform::FileStatus st;
  ASSERT_TRUE(platform::GetFileStatus(self, st)) << self;
  EXPECT_GT(st.size, 0);
  EXPECT_NE(self.find("platform_tests"), std::string::npos) << self;
}

TEST(System, LocalTimeRoundTripsPast2038) {
  std::tm tm{};
  ASSERT_TRUE(platform::ToLocalTime(2208988800LL, tm));
  std::int64_t back = 0;
  ASSERT_TRUE(platform::FromLocalTime(tm, back));
  EXPECT_EQ(back, 2208988800LL);
}

}  // namespace
