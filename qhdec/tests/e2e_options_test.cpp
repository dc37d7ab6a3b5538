// The options beyond the classic ones, and the output into pipes, files and terminals: a
// table of command lines with what they print and their exit status.
#include <cstdlib>

#include "e2e_support.h"
#include "qhkit/version.h"

namespace qhdec::testing {
namespace {

// 2001-09-09 01:46:40 UTC and 2009-02-13 23:31:31 UTC.
constexpr std::int32_t kTimeA = 1000000000;
constexpr std::int32_t kTimeB = 1234567891;

// Three entries of 5, 12 and 3 bytes: 20 bytes in all, which is the "20 byte" of the run lines and
// the "size":20 of the JSON head. Their cumulative starts, 0, 5 and 17, are the positions passed
// to ProgressAt. The two folder names are stored with '\\'.
std::vector<qhpack::Entry> Entries() {
  return {MakeEntry("a.txt", "hello", kTimeA), MakeEntry("dir\\b.txt", "hello, world", kTimeB),
          MakeEntry("docs\\c.md", "# c", kTimeA)};
}

// The timing figures stand as T and R, which is what WithoutTiming turns the real figures into, so
// the summaries compare as fixed text.
const std::string kSummary =
    "Information(1038):\nExtraction Process is done successfully.\n(Processed in : T seconds, R byte/sec.)\n";
const std::string kTestSummary =
    "Information(1019):\nExtraction TEST has done.\n has no any errors.\n(Tested in : T seconds, R byte/sec.)\n";

// One command line of the table. `status` is the exit code. A file content of "<missing>" expects
// the file to be absent, since ReadBytes returns that text when it cannot open the file.
struct Case {
  const char* label;
  std::vector<std::string> arguments;
  int status;
  bool banner;          // the output starts with the banner
  std::string shown;    // standard output after the banner (timing figures as T and R)
  std::vector<std::pair<std::string, std::string>> files;  // path under the scratch folder, contents
};

using OptionTableTest = E2eTest;

TEST_F(OptionTableTest, CommandLinesWithTheirOutputAndStatus) {
  const std::string archive = MakeArchive("a.qh1", Entries());
  WriteBytes(In("text.qh1"), "this is not an archive at all");
  const std::string out = In("out");
  // ArchiveSize reads the bytes kept by the last MakeArchive, so this line must come after the
  // archive is made.
  const std::string inLine = "in name: " + archive + " (" + ArchiveSize() + " byte)\n";
  const std::string listA = "1/3 2001/09/09  1:46:40        5 a.txt\n";
  const std::string listB = "2/3 2009/02/13 23:31:31       12 " + Shown("dir\\b.txt") + "\n";
  const std::string listC = "3/3 2001/09/09  1:46:40        3 " + Shown("docs\\c.md") + "\n";
  const std::string help = std::string(kUsageLine) + "\n";
  std::string jsonPath;  // the path as a JSON string: a Windows separator is escaped
  for (const char c : archive) jsonPath += c == '\\' ? std::string("\\\\") : std::string(1, c);
  // "size" is the sum of the entries' data, not the archive's length on disk.
  const std::string jsonHead = "{\"archives\":[{\"path\":\"" + jsonPath + "\",\"entries\":3,\"size\":20,\"files\":[";
  const std::string jsonA = "{\"name\":\"a.txt\",\"size\":5,\"time\":1000000000,\"time_utc\":\"2001-09-09T01:46:40Z\"}";
  const std::string jsonB =
      "{\"name\":\"dir/b.txt\",\"size\":12,\"time\":1234567891,\"time_utc\":\"2009-02-13T23:31:31Z\"}";
  const std::string jsonC = "{\"name\":\"docs/c.md\",\"size\":3,\"time\":1000000000,\"time_utc\":\"2001-09-09T01:46:40Z\"}";
  const std::string notArchive = "Message(2022):\nThis file(" + In("text.qh1") +
                                 ") is not QH-compressed file.\nProcess can not continue. Thus stopped.\n";
  const std::string illegal = "Illegal Option!! : ";
  const std::string missing = "<missing>";

  // A row whose status is 1 gives only the start of the output; the usage that follows is checked
  // separately. In the --include test row the progress figures come from TerminalProgressAt: with
  // a total of 20, position 5 gives 5/20*1000+0.5, rounded down to 250 permille, shown as "
  // 25.0%".
  const Case cases[] = {
      {"--version answers with the program and version", {"--version"}, 0, false, "qhdec " QHKIT_VERSION "\n", {}},
      {"--version acts where it stands", {"--version", "-x", archive}, 0, false, "qhdec " QHKIT_VERSION "\n",
       {{"a.txt", missing}}},
      {"an illegal option before --help wins", {"-x", "--help"}, 1, true, illegal + "-x\n\n", {}},
      {"long options are spelt in full", {"--vers", archive}, 1, true, illegal + "--vers\n\n", {}},
      {"--include needs a pattern", {"--include=", archive}, 1, true, illegal + "--include=\n\n", {}},
      {"--json needs -l", {"--json", archive}, 1, false, "--json lists: it needs -l.\n\n", {}},
      {"-q: nothing at all when all goes well", {"-q", "-y", "-d" + out, archive}, 0, false, "",
       {{"out/a.txt", "hello"}, {"out/dir/b.txt", "hello, world"}}},
      {"-q wherever it stands", {archive, "-t", "-q"}, 0, false, "", {}},
      {"-q still shows errors", {"-q", "-t", In("text.qh1"), archive}, 2, false, notArchive, {}},
      {"-q keeps the listing itself", {"-q", "-l", archive}, 0, false, listA + listB + listC, {}},
      {"-l --json: one document, no banner", {"-l", "--json", archive}, 0, false,
       jsonHead + jsonA + "," + jsonB + "," + jsonC + "]}]}\n", {}},
      {"--json with --include, and an archive that fails (its message goes to standard error)",
       {"--json", "-l", "--include=d*/*", In("text.qh1"), archive}, 2, false, jsonHead + jsonB + "," + jsonC + "]}]}\n",
       {}},
      {"--include lists matching entries only", {"-l", "--include=*.md", "--include=a.???", archive}, 0, true,
       listA + listC, {}},
      {"--include: either separator matches the stored one", {"-l", "--include=dir\\b.txt", archive}, 0, true, listB,
       {}},
      {"--include matches the whole name", {"-l", "--include=b.txt", archive}, 0, true, "", {}},
      {"--include tests matching entries only", {"-t", "--include=docs/*", archive}, 0, true,
       inLine + Figure("   0.0%\r") + "test name: " + folder_ + kSep + " (3 file: 20 byte)\n" + ProgressAt(0) +
           ProgressAt(5) + ProgressAt(17) + "test 3/3: " + Shown("docs\\c.md") + " (3 byte)\n" + ProgressAt(17) +
           Figure(" 100.0%\r") + kTestSummary,
       {}},
      {"--include extracts matching entries only", {"-d" + out, "--include=*/b.txt", archive}, 0, true,
       inLine + Figure("   0.0%\r") + "out name: " + FolderShown(out) + " (3 file: 20 byte)\n" + ProgressAt(0) +
           ProgressAt(5) + "out 2/3: " + Shown("dir\\b.txt") + " (12 byte)" + EntryEnd() + ProgressAt(17) +
           Figure(" 100.0%\r") + kSummary,
       {{"out/dir/b.txt", "hello, world"}, {"out/a.txt", missing}, {"out/docs/c.md", missing}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Cleared for every row, so a file written by one row cannot satisfy a later row's
    // expectation, and the "<missing>" expectations hold.
    std::filesystem::remove_all(In("out"));
    // The child runs with the scratch folder as its current folder; rows without -d extract there.
    const ChildResult result = Qhdec(c.arguments);
    EXPECT_EQ(result.exitCode, c.status);
    const std::string banner = std::string(kBanner) + "\n";
    if (c.banner) {
      EXPECT_EQ(result.out.substr(0, banner.size()), banner);
    } else {
      // A row without a banner must not show the banner's text anywhere in its output.
      EXPECT_EQ(result.out.find(" qhdec : "), std::string::npos);
    }
    // std::min keeps substr from throwing when the output is shorter than the banner, for example
    // when the program failed to start.
    const std::string shown = WithoutTiming(c.banner ? result.out.substr(std::min(banner.size(), result.out.size()))
                                                     : result.out);
    // Usage errors end with the usage; only what comes before it is in the table.
    if (c.status == 1) {
      EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown);
      // The usage line must still appear somewhere after the expected start.
      EXPECT_NE(shown.find(kUsageLine), std::string::npos);
    } else {
      EXPECT_EQ(shown, c.shown);
    }
    for (const auto& [path, contents] : c.files) EXPECT_EQ(ReadBytes(In(path)), contents) << path;
  }
  // The archive that failed in JSON mode was reported on standard error.
  const ChildResult json = Qhdec({"-l", "--json", In("text.qh1")});
  // With every archive failing, the output is still one whole JSON document with an empty list.
  EXPECT_EQ(json.out, "{\"archives\":[]}\n");
  EXPECT_EQ(json.err, notArchive);
}

TEST_F(OptionTableTest, HelpShowsTheUsageAndTheFurtherOptions) {
  // "--help" stands first here, so it wins over the illegal "-x" and ends with status 0. In the
  // table the reverse order gives status 1.
  const ChildResult result = Qhdec({"--help", "-x"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.out.substr(0, std::string(kUsageLine).size()), kUsageLine);
  EXPECT_EQ(result.out.find(" qhdec : "), std::string::npos);
  for (const char* option : {"-q ", "--json", "--include=PATTERN", "--version", " 3 a comparison found differences"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST_F(OptionTableTest, CompareEndsWithStatusThreeWhenFilesDiffer) {
  const std::string archive = MakeArchive("a.qh1", Entries());
  // Fills the current folder with all three files, so the next runs find them there and ask about
  // writing over them.
  ASSERT_EQ(Qhdec({"-q", "-y", archive}).exitCode, 0);
  // All the same: 0, and -q -y says nothing.
  const ChildResult same = Qhdec({"-q", archive}, "n\ny\n");
  EXPECT_EQ(same.exitCode, 0);
  // -q still shows the questions that need an answer.
  EXPECT_EQ(same.out,
            "Question(4027):\nA file(3 file) has already existed.\nDo you want to write over it? [y/n]:"
            "Question(4028):\nDo you compare previous file with compressed file? [y/n]:");
  // "# C" has the same three bytes' length as the stored "# c", and its time is set back to
  // kTimeA, so only a byte-by-byte comparison can tell the two apart.
  WriteBytes(In("docs/c.md"), "# C");
  ASSERT_TRUE(platform::SetFileTimes(In("docs/c.md"), kTimeA));
  // The extra "y" answers the further question that the difference brings up.
  const ChildResult differ = Qhdec({"-q", archive}, "n\ny\ny\n");
  EXPECT_EQ(differ.exitCode, 3);
  EXPECT_NE(differ.out.find("Question(4076):"), std::string::npos);
  EXPECT_NE(differ.out.find("Information(1034):"), std::string::npos) << differ.out;
  // Only the entries taken are compared: the different one left out, all match.
  EXPECT_EQ(Qhdec({"--include=a.txt", archive}, "n\ny\n").exitCode, 0);
  EXPECT_EQ(Qhdec({"--include=docs/c.md", archive}, "n\ny\ny\n").exitCode, 3);
}

#if !defined(_WIN32)
TEST_F(OptionTableTest, PipesFilesAndTerminalsOnLinux) {
  const std::string archive = MakeArchive("a.qh1", Entries());
  const std::string inLine = "in name: " + archive + " (" + ArchiveSize() + " byte)\n";
  const std::string plain = inLine + "out name: " + FolderShown(In("out")) + " (3 file: 20 byte)\n" +
                            "out 1/3: a.txt (5 byte)\nout 2/3: dir/b.txt (12 byte)\nout 3/3: docs/c.md (3 byte)\n" +
                            kSummary;
  // In a terminal the progress figure updates in place and the entry lines run on, as on Windows.
  const std::string terminal = inLine + "   0.0%\rout name: " + FolderShown(In("out")) + " (3 file: 20 byte)\n" +
                               TerminalProgressAt(0) + "out 1/3: a.txt (5 byte)" + TerminalProgressAt(5) +
                               "out 2/3: dir/b.txt (12 byte)" + TerminalProgressAt(17) +
                               "out 3/3: docs/c.md (3 byte) 100.0%\r" + kSummary;
  const struct {
    Output output;
    std::string shown;
  } cases[] = {{Output::kFile, plain}, {Output::kPipe, plain}, {Output::kTerminal, terminal}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.output));
    std::filesystem::remove_all(In("out"));
    // RunChild is called directly to choose where standard output goes, so `started` is checked
    // here with ASSERT rather than inside Qhdec.
    const ChildResult result = RunChild(QhdecProgram(), {"-d" + In("out"), archive}, "", folder_, c.output);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    // Body checks and removes the banner and replaces the timing figures before the comparison.
    EXPECT_EQ(Body(result), c.shown);
    EXPECT_EQ(ReadBytes(In("out/docs/c.md")), "# c");
  }
}

TEST_F(OptionTableTest, TildeAtTheStartOfTheFolderIsTheHomeFolder) {
  const std::string archive = MakeArchive("a.qh1", {MakeEntry("a.txt", "hello", kTimeA)});
  const std::string home = std::filesystem::absolute(In("home")).string();
  std::filesystem::create_directories(home);
  const char* saved = std::getenv("HOME");
  // Copied at once: the pointer getenv returns may no longer be valid after setenv changes the
  // same variable.
  const std::string savedHome = saved != nullptr ? saved : "";
  // Set before any run, so the "~" cases resolve under the scratch folder and never under the real
  // home folder.
  setenv("HOME", home.c_str(), 1);
  const struct {
    std::string folder;
    std::string written;  // under the scratch folder
  } cases[] = {
      {"-d~/x", "home/x/a.txt"},
      {"-d~", "home/a.txt"},
      {"-d~/", "home/a.txt"},
      // Only a leading "~" alone or before a separator: "~user" and a "~" inside stay.
      {"-d" + In("~other"), "~other/a.txt"},
      {"-d" + In("y/~"), "y/~/a.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // Each run adds a.txt to its folder. The cases write to different folders, so none of them
    // depends on the one before.
    EXPECT_EQ(Qhdec({"-q", "-y", c.folder, archive}).exitCode, 0);
    EXPECT_EQ(ReadBytes(In(c.written)), "hello");
  }
  // A literal folder named "~" must not have been created relative to the test's own current
  // folder.
  EXPECT_FALSE(Exists("~"));
  // Puts HOME back as it was, or removes it if it was unset, so later tests see the environment
  // the test started with.
  if (saved != nullptr) setenv("HOME", savedHome.c_str(), 1);
  else unsetenv("HOME");
}
#endif

}  // namespace
}  // namespace qhdec::testing
