// The program's questions answered as a user would type them: overwrite, compare,
// password; names that must never be written; the self-extracting program.
#include <fstream>
#include <iterator>

#include "e2e_support.h"

namespace qhdec::testing {
namespace {

// Ten to the ninth seconds; the questions below show it as 2001/09/09 1:46:40 and kTime + 2 as
// 1:46:42.
constexpr std::int32_t kTime = 1000000000;

// Two entries of 5 and 6 bytes, 11 in all, matching the comparison summary. The second entry sits
// in a subfolder and is dated two seconds later.
std::vector<qhpack::Entry> TwoEntries() {
  return {MakeEntry("a.txt", "new a", kTime), MakeEntry("sub\\b.txt", "new bb", kTime + 2)};
}

using OverwriteTest = E2eTest;

// Each case starts from an old a.txt and no sub folder, so only a.txt collides and the question
// counts one file. The typed answers then either write, compare or stop.
TEST_F(OverwriteTest, AnswersDecideBetweenWritingComparingAndStopping) {
  const std::string overwrite =
      "Question(4027):\nA file(1 file) has already existed.\nDo you want to write over it? [y/n]:";
  const std::string compare = "Question(4028):\nDo you compare previous file with compressed file? [y/n]:";
  // Each case gives the options put before the archive, the answers typed on standard input, the
  // expected status and a.txt's contents afterwards. It also gives the text the body must start
  // with, and whether sub/b.txt is written.
  const struct {
    std::vector<std::string> options;
    std::string typed;
    int exitCode;
    std::string aAfter;      // a.txt afterwards
    std::string dialogue;    // what the run shows before its opening line, or instead of it
    bool extracted;
  } cases[] = {
      {{}, "y\n", 0, "new a", overwrite, true},
      {{"-y"}, "n\n", 0, "new a", overwrite + "All YES.\n", true},
      // No, then yes: the files are compared (and found different: status 3), not written.
      {{}, "n\ny\ny\ny\n", 3, "old", overwrite + compare, false},
      {{}, "n\nn\n", 2, "old",
       overwrite + compare + "Information(1029):\nProcess can not continue. Thus stopped. No file(s) made.\n", false},
      // Standard input has ended: nothing is written over unasked.
      {{}, "", 2, "old",
       overwrite + "\n" + compare + "\nInformation(1029):\nProcess can not continue. Thus stopped. No file(s) made.\n",
       false},
  };
  for (const auto& c : cases) {
    // Each case rebuilds the archive and resets a.txt and the sub folder, so no case sees what an
    // earlier one wrote.
    const std::string archive = MakeArchive("a.qh1", TwoEntries());
    WriteBytes(In("a.txt"), "old");
    // With sub gone, b.txt can only appear if this run wrote it, which makes the "<missing>" check
    // meaningful.
    std::filesystem::remove_all(In("sub"));
    std::vector<std::string> arguments = c.options;
    arguments.push_back(archive);
    // With -y the typed "n" is never read, which is why the second case still writes "new a".
    const ChildResult result = Qhdec(arguments, c.typed);
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string body = Body(result);
    // Only the start of the body is fixed; the progress and summary lines that follow differ
    // between cases and are not checked here.
    EXPECT_EQ(body.substr(0, c.dialogue.size()), c.dialogue);
    EXPECT_EQ(ReadBytes(In("a.txt")), c.aAfter);
    // In the no-then-yes case, the three trailing "y" answers go past the differences in a.txt and
    // the missing b.txt. That is why the case ends with status 3 and nothing is written.
    EXPECT_EQ(ReadBytes(In("sub/b.txt")), c.extracted ? "new bb" : "<missing>");
    if (c.extracted) {
      // The written file takes the entry's time, not the time of writing, so this is only checked
      // where extraction happened.
      EXPECT_EQ(ModifiedTime(In("a.txt")), kTime);
    }
  }
}

using CompareTest = E2eTest;

// The first run extracts into an empty folder without a question, so the second run meets
// identical files. Answering "n" to overwriting and "y" to comparing must then find no difference.
TEST_F(CompareTest, MatchingFilesEndWithTheMatchSummary) {
  const std::string archive = MakeArchive("a.qh1", TwoEntries());
  ASSERT_EQ(Qhdec({archive}).exitCode, 0);
  const ChildResult result = Qhdec({archive}, "n\ny\n");
  EXPECT_EQ(result.exitCode, 0);
  const std::string body = Body(result);
  // The folder line carries folder_ with a trailing separator and totals 5 + 6 = 11 bytes.
  EXPECT_NE(body.find("comp name: " + folder_ + kSep + " (2 file: 11 byte)\n"), std::string::npos) << body;
  EXPECT_NE(body.find("comp 1/2: a.txt (5 byte)\n"), std::string::npos);
  EXPECT_NE(body.find("comp 2/2: " + Shown("sub\\b.txt") + " (6 byte)\n"), std::string::npos);
  // No difference question (4070 to 4079) may be asked when everything matches.
  EXPECT_EQ(body.find("Question(407"), std::string::npos) << body;
  EXPECT_NE(body.find("Information(1033):\nComparison was done.\n Two files are entirely match. \n"
                      "(Processed in : T seconds, R byte/sec.)\n"),
            std::string::npos)
      << body;
  // Comparing leaves the existing file untouched.
  EXPECT_EQ(ReadBytes(In("a.txt")), "new a");
}

// Every typed answer starts "n\ny\n" (no overwrite, yes compare), followed by one answer per
// difference question, in the order the questions are asked.
TEST_F(CompareTest, DifferencesAreAskedAboutInOrder) {
  const std::string archive = MakeArchive("a.qh1", TwoEntries());
  const std::string a = In("a.txt");
  const std::string b = In("sub/b.txt");
  // "new A" against the archive's "new a" differs at byte offset 4. The question shows 'a' (0x61)
  // first and 'A' (0x41) second.
  const std::string differentBytes =
      "Question(4076):\nContents of previous file and compressed file is not match.\na data of a address 4 bytes of a "
      "file(" + folder_ + kSep + "a.txt) is not match.\n[0x61] [0x41]\nDo you continue" + Host("\x81\x48") + " [y/n]:";
  // This text names the file through In() rather than folder_ plus kSep, so it carries the path as
  // the program built it for the subfolder.
  const std::string missing = "Question(4070):\nData of previous file and compressed file is not match.\na file(" +
                              In("sub/b.txt") + ") does not exist.\nDo you continue? [y/n]:";
  // "ab" is 2 bytes against the entry's 5, so the size question comes before any byte comparison
  // of a.txt.
  const std::string otherSize =
      "Question(4071):\nContents of previous file and compressed file is not match.\na filesize is not match.\n"
      "a file : (" + folder_ + kSep + "a.txt)\nSize : (2 bytes, 5 bytes)\nDo you  continue? [y/n]:";
  // The file dated kTime + 2 is shown as 1:46:42 against the entry's 1:46:40.
  const std::string otherTime =
      "Question(4072):\nContents of previous file and compressed file is not match.\na timestamp is not match.\n"
      " Compared file   : (" + folder_ + kSep + "a.txt)\n Formar file     : 2001/09/09  1:46:42\n"
      " Compressed file : 2001/09/09  1:46:40\nDo you continue? [y/n]:";
  const struct {
    const char* label;
    std::string aContent;
    std::int64_t aTime;
    bool bPresent;
    std::string typed;
    int exitCode;
    std::vector<std::string> questions;
    // 1034 expects the mismatch summary, 1033 the match summary, and 0 no summary at all because
    // the run was stopped.
    std::int32_t summary;  // 0: none
  } cases[] = {
      // Differences found and gone past end with status 3; a stop is a failure (2).
      {"one byte differs, go on", "new A", kTime, true, "n\ny\ny\n", 3, {differentBytes}, 1034},
      {"one byte differs, stop", "new A", kTime, true, "n\ny\nn\n", 2, {differentBytes}, 0},
      {"one missing, go on", "new a", kTime, false, "n\ny\ny\n", 3, {missing}, 1034},
      {"size first, then missing", "ab", kTime + 2, false, "n\ny\ny\ny\n", 3, {otherSize, missing}, 1034},
      {"time one second off across an even boundary matches", "new a", kTime + 1, true, "n\ny\n", 0, {}, 1033},
      {"time two seconds off", "new a", kTime + 2, true, "n\ny\ny\n", 3, {otherTime}, 1034},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Removing sub makes b.txt absent unless the case puts it back below.
    std::filesystem::remove_all(In("sub"));
    WriteBytes(a, c.aContent);
    // a.txt's time is set per case, so only the cases that mean to change it produce a timestamp
    // question. A time of kTime + 1 is expected to match, while kTime + 2 is not.
    ASSERT_TRUE(platform::SetFileTimes(a, c.aTime));
    if (c.bPresent) {
      std::filesystem::create_directories(In("sub"));
      WriteBytes(b, "new bb");
      // b.txt gets the entry's own bytes and time, so when present it never adds a question.
      ASSERT_TRUE(platform::SetFileTimes(b, kTime + 2));
    }
    const ChildResult result = Qhdec({archive}, c.typed);
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string body = Body(result);
    // Each search starts where the last question was found, so the expected questions must appear
    // in the listed order. Once one is missing, `at` stays npos and every later search fails too.
    std::size_t at = 0;
    for (const std::string& question : c.questions) {
      at = body.find(question, at);
      EXPECT_NE(at, std::string::npos) << body;
    }
    // No question but the expected ones.
    std::size_t asked = 0;
    for (std::size_t p = body.find("Question(40"); p != std::string::npos; p = body.find("Question(40", p + 1)) ++asked;
    // Two questions are always asked (overwrite and compare) before the expected difference
    // questions, so any extra question makes this count too high.
    EXPECT_EQ(asked, 2 + c.questions.size()) << body;
    if (c.summary == 1034) {
      EXPECT_NE(body.find("Information(1034):\nComparison was done.\n Two files are not match! \n(Processed in " +
                          Host("\x81\x46") + "T seconds, R byte/sec.)\n"),
                std::string::npos)
          << body;
    } else if (c.summary == 1033) {
      EXPECT_NE(body.find("Information(1033):"), std::string::npos) << body;
    } else {
      EXPECT_EQ(body.find("Information(103"), std::string::npos) << body;
    }
    // Comparing never writes.
    EXPECT_EQ(ReadBytes(a), c.aContent);
  }
}

using PasswordTest = E2eTest;

// The password can come from -p or from the prompt. Matching is case-sensitive ("pass" fails), and
// an empty line and ended input both count as no password.
TEST_F(PasswordTest, GivenTypedWrongAndEmpty) {
  qhpack::Options options;
  options.password = "PASS";
  const std::string archive = MakeArchive("p.qh1", {MakeEntry("secret.txt", "the secret", kTime)}, options);
  const std::string prompt = "InputPassword(3023):\nPlease input password.?:";
  const std::string mismatch = "Information(1025):\nPassword is not match !\nProcess can not continue. Thus stopped.\n";
  const std::string empty = "Information(1024):\nPassword was not be input.\nProcess can not continue. Thus stopped.\n";
  const struct {
    std::vector<std::string> options;
    std::string typed;
    int exitCode;
    std::string shownFirst;
  } cases[] = {
      {{"-pPASS"}, "", 0, "in name: "},
      {{}, "PASS\n", 0, prompt + "in name: "},
      {{"-pWRONG"}, "", 2, mismatch},
      {{}, "pass\n", 2, prompt + mismatch},
      {{}, "\n", 2, prompt + empty},
      {{}, "", 2, prompt + empty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Removing the output first makes the existence check below depend on this run alone.
    std::filesystem::remove(In("secret.txt"));
    std::vector<std::string> arguments = c.options;
    arguments.push_back("-d" + folder_);
    arguments.push_back(archive);
    const ChildResult result = Qhdec(arguments, c.typed);
    EXPECT_EQ(result.exitCode, c.exitCode);
    const std::string body = Body(result);
    // On success the prompt, if any, is followed directly by the archive line. On failure it is
    // followed by the message, without any archive line before it.
    EXPECT_EQ(body.substr(0, c.shownFirst.size()), c.shownFirst);
    // The file appears exactly when the run succeeded.
    EXPECT_EQ(ReadBytes(In("secret.txt")), c.exitCode == 0 ? "the secret" : "<missing>");
  }
}

using UnsafeNameTest = E2eTest;

// Each questionable name sits between two ordinary entries. A refused name must cost status 2 but
// must not stop the entries after it, and nothing may land above the out folder.
TEST_F(UnsafeNameTest, NamesThatLeaveTheFolderAreSkippedAndTheRunGoesOn) {
  std::filesystem::create_directories(In("out"));
  const struct {
    std::string name;
    bool unsafe;  // on the system the tests run on
  } cases[] = {
      {"..\\escaped.txt", true},
      {"sub\\..\\..\\escaped.txt", true},
      {"\\escaped.txt", true},
#if defined(_WIN32)
      // Devices, drives and streams: Windows keeps refusing them.
      {"C:escaped.txt", true}, {"CON", true}, {"sub\\nul.txt", true}, {"a.txt:stream", true}, {"aux", true},
      {"aux.c", true},
#else
      // On Linux they are ordinary names.
      {"C:escaped.txt", false}, {"CON", false}, {"sub\\nul.txt", false}, {"a.txt:stream", false}, {"aux", false},
      {"aux.c", false}, {"12:30.txt", false},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = MakeArchive(
        "bad.qh1", {MakeEntry("first.txt", "fine", kTime), MakeEntry(c.name, "evil", kTime), MakeEntry("last.txt", "too", kTime)});
    // Only last.txt is removed, because the last entry is the one that proves the run went on past
    // the refused name.
    std::filesystem::remove(In("out/last.txt"));
    // -y overwrites first.txt left by the previous case without asking.
    const ChildResult result = Qhdec({"-y", "-d" + In("out"), archive});
    EXPECT_EQ(result.exitCode, c.unsafe ? 2 : 0);
    const std::string body = Body(result);
    const std::string refused = "Message(2079):\nFile name(" + Shown(c.name) +
                                ") points outside the output folder, at a device or through a link.\nThis file is skipped.\n";
    EXPECT_EQ(body.find(refused) != std::string::npos, c.unsafe) << body;
    // The run goes on with the entries behind it.
    EXPECT_EQ(ReadBytes(In("out/first.txt")), "fine");
    EXPECT_EQ(ReadBytes(In("out/last.txt")), "too");
    EXPECT_FALSE(Exists(In("escaped.txt")));
    // Checks both the parent of out and the test's current directory, the two places a ".." or
    // rooted name could reach.
    EXPECT_FALSE(Exists("escaped.txt"));
    if (!c.unsafe) {
      // Where the name is ordinary on this system, its entry is written under out like any other.
      EXPECT_EQ(ReadBytes(In("out/" + c.name)), "evil");
    }
    // Comparing skips the name as well, instead of reading what it points at.
    const ChildResult compared = Qhdec({"-d" + In("out"), archive}, "n\ny\n");
    EXPECT_EQ(compared.exitCode, c.unsafe ? 2 : 0);
    EXPECT_EQ(compared.out.find("Message(2079):") != std::string::npos, c.unsafe);
  }
}

using SelfExtractTest = E2eTest;

// The qhdec program's own bytes become the stub in front of a password-protected archive, and the
// result is run as a program from folder_.
TEST_F(SelfExtractTest, AProgramWithAnArchiveBehindItExtractsItself) {
  std::ifstream program(QhdecProgram(), std::ios::binary);
  ASSERT_TRUE(program.good());
  qhpack::Options options;
  options.sfxStub.assign(std::istreambuf_iterator<char>(program), std::istreambuf_iterator<char>());
  options.password = "PASS";
#if defined(_WIN32)
  const std::string sfxName = "sfx.exe";
#else
  const std::string sfxName = "sfx";
#endif
  const std::string sfx = MakeArchive(sfxName, {MakeEntry("inside.txt", "from the sfx", kTime)}, options);
  // Adding the owner permissions makes the file executable on POSIX systems.
  std::filesystem::permissions(sfx, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);

  // A plain argument is the password; nothing is asked. The files go beside the program.
  const ChildResult result = Qhdec({}, "\n");
  // Run without arguments, the plain program shows the usage and exits with 1, so the behaviour
  // below comes from the appended archive.
  EXPECT_EQ(result.exitCode, 1);  // the plain program is no self-extractor
  // The plain argument "PASS" is taken as the password, so no password prompt appears. The "\n"
  // typed answers the closing enter-key request that appears on standard error.
  const ChildResult run = RunChild(std::filesystem::absolute(sfx).string(), {"PASS"}, "\n", folder_);
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "hit [enter] key");
  EXPECT_EQ(run.out.find("InputPassword"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Information(1038):"), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes(In("inside.txt")), "from the sfx");
  EXPECT_EQ(ModifiedTime(In("inside.txt")), kTime);

  // -t tests, and a typed wrong password fails the run.
  const ChildResult tested = RunChild(std::filesystem::absolute(sfx).string(), {"-t"}, "nope\n\n", folder_);
  EXPECT_EQ(tested.exitCode, 2);
  EXPECT_NE(tested.out.find("InputPassword(3023):"), std::string::npos);
  EXPECT_NE(tested.out.find("Information(1025):"), std::string::npos);
}

}  // namespace
}  // namespace qhdec::testing
