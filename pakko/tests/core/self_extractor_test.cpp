// Building self-extracting programs: file contents, messages and what stays on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pakko/self_extractor.h"
#include "reported_path.h"
#include "testing/fake_control.h"
#include "testing/scratch_folder.h"

namespace pakko {
namespace {

using qhtest::ScratchFolder;

// One message as the builder's callback received it.
struct Shown {
  std::string text, caption;
  unsigned int style;
};

// Each test gets a new scratch folder and an empty message list.
class SelfExtractorTest : public ::testing::Test {
 protected:
  // The window is null and the callback records each message and reports 1. The archive piece and
  // stub path are passed through exactly as written, quotes and trailing blank included.
  int Build(const std::string& archivePiece, const std::string& stub) {
    return BuildSelfExtractor(nullptr, archivePiece, stub,
                              [this](Window, const std::string& text, const std::string& caption, unsigned int style) {
                                shown.push_back({text, caption, style});
                                return 1;
                              });
  }
  std::vector<Shown> shown;
  ScratchFolder folder;
};

TEST_F(SelfExtractorTest, JoinsStubAndArchiveAndDeletesTheArchive) {
  struct Case {
    const char* archive;  // created inside the folder
    const char* program;
  };
  const Case cases[] = {{"a.zip", "a.exe"}, {"B.ZIP", "B.exe"}, {"c.Zip", "c.exe"}, {"d.v1.zip", "d.v1.exe"}};
  const std::string stubBytes("MZ\0stub", 7);
  // Because 7 is odd, i * 7 wraps to a zero byte at every multiple of 256, so the copy must not
  // stop at zeros.
  std::string archiveBytes(5000, '\0');  // more than several copy buffers, with zero bytes
  for (std::size_t i = 0; i < archiveBytes.size(); ++i) archiveBytes[i] = static_cast<char>(i * 7);
  folder.Write("stub.dat", stubBytes);
  for (const Case& c : cases) {
    folder.Write(c.archive, archiveBytes);
    // The archive is quoted and followed by a blank, the same shape the --sfx translation hands
    // over.
    EXPECT_EQ(Build("\"" + folder.Path(c.archive) + "\" ", "\"" + folder.Path("stub.dat") + "\""), 0) << c.archive;
    EXPECT_EQ(folder.Read(c.program), stubBytes + archiveBytes) << c.archive;
    EXPECT_FALSE(folder.Exists(c.archive)) << c.archive;
  }
  EXPECT_TRUE(shown.empty());
}

// Only the file's own extension is replaced; the ".zip" in the folder name is not touched.
TEST_F(SelfExtractorTest, FolderWithADotKeepsItsName) {
  std::filesystem::create_directory(folder.Path("dir.zip"));
  folder.Write("stub.dat", "S");
  folder.Write("dir.zip/arc.zip", "A");
  EXPECT_EQ(Build(folder.Path("dir.zip/arc.zip") + " ", folder.Path("stub.dat")), 0);
  EXPECT_EQ(folder.Read("dir.zip/arc.exe"), "SA");
}

// With an empty stub the program is byte for byte the archive.
TEST_F(SelfExtractorTest, EmptyStubGivesACopyOfTheArchive) {
  folder.Write("stub.dat", "");
  folder.Write("a.zip", "PK\x03\x04rest");
  EXPECT_EQ(Build(folder.Path("a.zip"), folder.Path("stub.dat")), 0);
  EXPECT_EQ(folder.Read("a.exe"), "PK\x03\x04rest");
}

// A stub name without a folder is looked up in the test program's own folder. On POSIX any
// backslash in that folder path becomes a slash before the stub is written there.
TEST_F(SelfExtractorTest, BareStubNameIsSearchedBesideTheProgram) {
  const std::string name = "pakko-sfx-test-stub.dat";
  std::string beside = pakko_test::ProgramFolder() + name;
#if !defined(_WIN32)
  for (char& ch : beside) ch = ch == '\\' ? '/' : ch;
#endif
  { std::ofstream(beside, std::ios::binary) << "STUB"; }
  folder.Write("a.zip", "ZIP");
  const int result = Build(folder.Path("a.zip"), name);
  // The stub is removed before the expectations run, so a failing check still leaves nothing
  // beside the program.
  std::filesystem::remove(beside);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(folder.Read("a.exe"), "STUBZIP");
}

struct FailureCase {
  const char* label;
  std::string archivePiece;
  std::string stub;
  std::string message;
};

// Each failure shows exactly one message, captioned "fPAKKO" with style 0, and returns -1. The
// rows also fix the order of the checks. The extension is checked first, so an empty archive or
// "zip" without a dot fails before the stub is touched. Next the stub is opened, then the program
// file is created, and only after that is the archive opened.
TEST_F(SelfExtractorTest, FailuresAreShownAndReturnMinusOne) {
  folder.Write("stub.dat", "S");
  folder.Write("a.zip", "A");
  folder.Write("a.zipx", "A");
  const std::string stub = folder.Path("stub.dat");
  const FailureCase cases[] = {
      {"other extension", folder.Path("a.zipx"), stub, "File Extension is not '.ZIP'. File=[" + folder.Path("a.zipx") + "]"},
      {"no archive", "", stub, "File Extension is not '.ZIP'. File=[]"},
      {"too short", "zip", stub, "File Extension is not '.ZIP'. File=[zip]"},
      {"empty stub path", folder.Path("a.zip"), "", "Can't open sfx data file[]"},
      {"missing stub", folder.Path("a.zip"), folder.Path("none.dat"),
       "Can't open sfx data file[" + folder.Path("none.dat") + "]"},
      {"missing archive", folder.Path("gone.zip"), stub, "Can't open archive file[" + folder.Path("gone.zip") + "]"},
      {"program file cannot be made", folder.Path("no-such-dir/a.zip"), stub,
       "Can't open sfx file[" + folder.Path("no-such-dir/a.exe") + "]"},
  };
  // The message list is cleared for each row so that the size check counts that row's messages
  // only.
  for (const FailureCase& c : cases) {
    shown.clear();
    EXPECT_EQ(Build(c.archivePiece, c.stub), -1) << c.label;
    ASSERT_EQ(shown.size(), 1u) << c.label;
    EXPECT_EQ(shown[0].text, c.message) << c.label;
    EXPECT_EQ(shown[0].caption, "fPAKKO");
    EXPECT_EQ(shown[0].style, 0u);  // OK button, no icon
  }
  // The program-file and archive failures use other names, so no a.exe may appear, and a.zip is
  // never deleted on failure.
  EXPECT_FALSE(folder.Exists("a.exe"));  // nothing written for the early failures
  EXPECT_TRUE(folder.Exists("a.zip"));
  // The archive that could not be opened leaves the stub-only program behind.
  EXPECT_EQ(folder.Read("gone.exe"), "S");
}

#if !defined(_WIN32)
// A folder opens for reading on POSIX but every read of it fails: a read error.
TEST_F(SelfExtractorTest, ReadErrorKeepsTheArchiveAndLeavesNoProgramFile) {
  folder.Write("stub.dat", "S");
  std::filesystem::create_directory(folder.Path("bad.zip"));
  EXPECT_EQ(Build(folder.Path("bad.zip"), folder.Path("stub.dat")), -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Read Error[" + folder.Path("bad.zip") + "]");
  EXPECT_TRUE(folder.Exists("bad.zip"));
  EXPECT_FALSE(folder.Exists("bad.exe"));

  shown.clear();
  folder.Write("a.zip", "A");
  std::filesystem::create_directory(folder.Path("stubdir"));
  // The stub here is a folder that opens but cannot be read, so the failure comes from reading the
  // stub rather than opening it.
  EXPECT_EQ(Build(folder.Path("a.zip"), folder.Path("stubdir")), -1);
  ASSERT_EQ(shown.size(), 1u);
  // The stub was found by the search, which reports the full path in its own form.
  EXPECT_EQ(shown[0].text, "Read Error[" + pakko_test::Backslashed(qhtest::JoinPath(folder.FullPath(), "stubdir")) + "]");
  EXPECT_TRUE(folder.Exists("a.zip"));
  EXPECT_FALSE(folder.Exists("a.exe"));
}
#endif

#if defined(_WIN32)
// On Windows a path with a drive letter, colon and backslash bypasses the search. "Q:stub.dat" is
// searched, and when the search fails the name is reported unchanged.
TEST_F(SelfExtractorTest, DriveAbsoluteStubIsNotSearched) {
  folder.Write("a.zip", "A");
  // A drive-absolute path is used and reported as given.
  EXPECT_EQ(Build(folder.Path("a.zip"), "Q:\\missing\\stub.dat"), -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Can't open sfx data file[Q:\\missing\\stub.dat]");
  // Drive and colon without a backslash: searched, not found, kept as given.
  shown.clear();
  EXPECT_EQ(Build(folder.Path("a.zip"), "Q:stub.dat"), -1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Can't open sfx data file[Q:stub.dat]");
}
#endif

}  // namespace
}  // namespace pakko
