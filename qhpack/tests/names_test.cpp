// Linux names: host paths reach the file system byte for byte; a stored name is the
// file's name converted to CP932 strictly, and a name with no CP932 form is named and
// left out, never stored as another name. The output goes through a temporary beside it.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine_decode.h"
#include "platform/text.h"
#include "tool_support.h"

namespace qhpack {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ToolRun, NamesAreConvertedStrictlyAndThoseWithNoCp932FormAreLeftOut) {
  struct Case {
    const char* what;
    std::string host;    // the file's name on disk (UTF-8, or raw bytes)
    std::string stored;  // CP932; empty: left out with a message
  };
  const Case cases[] = {
      {"ASCII", "plain.txt", "plain.txt"},
      {"a kanji whose second CP932 byte is a backslash", "\xE8\xA1\xA8.txt", "\x95\x5C.txt"},
      {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\x93\xFA\x96\x7B\x8C\xEA"},
      {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\x84\x50\x84\x82\x84\x79\x84\x72\x84\x75\x84\x84"},
      {"Latin with an accent", "caf\xC3\xA9.txt", ""},
      {"an emoji", "\xF0\x9F\x98\x80.txt", ""},
      {"CJK outside CP932", "\xF0\xA0\x80\x80", ""},
      {"bytes that are no UTF-8 (a CP932 lead byte and a backslash)", "x\x95\x5C", ""},
      {"250 bytes", std::string(246, 'n') + ".txt", std::string(246, 'n') + ".txt"},
  };
  const std::string tree = Path("t");
  ASSERT_TRUE(platform::MakeFolder(tree));
  // Each file's contents are its case description, so the decoded entries are matched to their
  // cases by data, not by name.
  for (const Case& c : cases) WriteFile(Join(tree, c.host), c.what);

  // The tree holds four files whose names have no CP932 form; the run is expected to end with
  // status 3 while still writing an archive that decodes.
  const CapturedRun run = RunCaptured({"qhpack", "-q", Path("out.qh1"), tree});
  EXPECT_EQ(run.status, 3) << run.err;
  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(Path("out.qh1")), "", decoded), "");
  for (const Case& c : cases) {
    bool found = false;
    for (const Entry& e : decoded) {
      if (std::string(e.data.begin(), e.data.end()) != c.what) continue;
      found = true;
      // The expected name is the fixture's root_, then the folder t, then the CP932 name, all
      // joined with backslashes.
      EXPECT_EQ(e.name, root_ + "\\t\\" + c.stored) << c.what;
    }
    // A case with a stored name must be found among the entries; a left-out case must not appear
    // at all.
    EXPECT_EQ(found, !c.stored.empty()) << c.what;
    if (c.stored.empty()) {
      // The message shows the host path through ShownText, so it is compared in that shown form.
      EXPECT_TRUE(Contains(run.err, "Skipped(" + platform::ShownText(Join(tree, c.host)) + "): the name has characters"))
          << c.what << "\n" << run.err;
    }
  }
  // The count matches the four cases whose stored name is empty.
  EXPECT_TRUE(Contains(run.err, "4 input(s) were left out")) << run.err;
}

TEST_F(ToolRun, ArchiveAndInputPathsReachTheFileSystemUnchanged) {
  const std::string folder = Path("Ma\xC3\x9F");  // "Maß": no CP932 form, yet a folder like any other
  ASSERT_TRUE(platform::MakeFolder(folder));
  WriteFile(Path("a.txt"), "alpha");
  const std::string archive = Join(folder, "out.qh1");
  EXPECT_EQ(RunCaptured({"qhpack", "-q", archive, Path("a.txt")}).status, 0);
  // Listing the folder also checks that the temporary written beside the output is gone once the
  // run ends.
  EXPECT_EQ(Names(folder), std::vector<std::string>{"out.qh1"}) << "into Maß/, and no temporary left";
  std::vector<Entry> decoded;
  ASSERT_EQ(DecodeWithEngine(ReadFile(archive), "", decoded), "");
  ASSERT_EQ(decoded.size(), 1u);

  // An input whose own path has no CP932 form cannot be stored under it: named, left out.
  WriteFile(Join(folder, "b.txt"), "beta");
  // The first input can be stored; only the second, whose folder name has no CP932 form, is left
  // out, so the run again ends with status 3.
  const CapturedRun run = RunCaptured({"qhpack", "-q", Path("x.qh1"), Path("a.txt"), Join(folder, "b.txt")});
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(Contains(run.err, "Skipped(" + Join(folder, "b.txt") + "): the name has characters")) << run.err;
}

TEST_F(ToolRun, APasswordWithNoCp932FormIsRefused) {
  WriteFile(Path("a.txt"), "alpha");
  const CapturedRun run = RunCaptured({"qhpack", "-pcaf\xC3\xA9", Path("out.qh1"), Path("a.txt")});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "The password has characters with no CP932 form")) << run.err;
  // Both streams are searched, so neither the error nor any other output may echo the password.
  EXPECT_FALSE(Contains(run.err + run.out, "caf\xC3\xA9")) << "the password is never shown";
  // Only the input remains: a refused password leaves neither an archive nor a temporary behind.
  EXPECT_EQ(Names(root_), std::vector<std::string>{"a.txt"});
}

TEST_F(ToolRun, ALinkStandingAsTheTargetIsReplacedNeverWrittenThrough) {
  WriteFile(Path("a.txt"), "alpha");
  std::vector<std::uint8_t> victim;
  ASSERT_TRUE(WriteArchive({{"victim", {1, 2, 3}, 0}}, Options{}, victim, nullptr));
  WriteFile(Path("victim.qh1"), std::string(victim.begin(), victim.end()));
  // The link's target "victim.qh1" is relative, so it resolves inside the same folder as out.qh1.
  ASSERT_EQ(symlink("victim.qh1", Path("out.qh1").c_str()), 0);
  EXPECT_EQ(RunCaptured({"qhpack", "-q", Path("out.qh1"), Path("a.txt")}).status, 0);
  EXPECT_EQ(ReadFile(Path("victim.qh1")), victim) << "what the link led to is untouched";
  struct stat st;
  // lstat reads the link path itself instead of following it, so a regular file here means the
  // link was replaced.
  ASSERT_EQ(lstat(Path("out.qh1").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link itself was replaced by the archive";
  EXPECT_EQ(Names(root_), (std::vector<std::string>{"a.txt", "out.qh1", "victim.qh1"}));
}

TEST_F(ToolRun, AReadOnlyTargetIsKept) {
  // Root is not held back by the 0444 mode, so the write would succeed and the test could not
  // hold.
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
  WriteFile(Path("a.txt"), "alpha");
  std::vector<std::uint8_t> old;
  ASSERT_TRUE(WriteArchive({{"old", {1}, 0}}, Options{}, old, nullptr));
  WriteFile(Path("ro.qh1"), std::string(old.begin(), old.end()));
  ASSERT_EQ(chmod(Path("ro.qh1").c_str(), 0444), 0);
  const CapturedRun run = RunCaptured({"qhpack", "-q", Path("ro.qh1"), Path("a.txt")});
  // The old archive bytes and the folder listing show that nothing was written and no temporary
  // was left.
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "may not be written")) << run.err;
  EXPECT_EQ(ReadFile(Path("ro.qh1")), old);
  EXPECT_EQ(Names(root_), (std::vector<std::string>{"a.txt", "ro.qh1"}));
}

}  // namespace
}  // namespace qhpack

#endif  // !_WIN32
