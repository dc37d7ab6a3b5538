/*
 * Tests the QH1 uninstaller against the in-memory host, which each fixture seeds with two
 * uninstall entries and a few files, including its own locked program file. Seed writes an install
 * record under the chosen root. Its digit-named values point at files, and its "Uninstall" and
 * "DisplayName" values point at files that must survive. The tests first check the command-line
 * rule and the confirmation step. They then check the exact order of registry deletion, INF run,
 * file deletion and deferral through the host log, and finally the fallback to the rename section
 * when the system refuses deferred deletion.
 */
#include "uninstall/qh1_uninstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_host.h"

namespace uninstall {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakeHost;

constexpr RegistryRoot kCu = RegistryRoot::kCurrentUser;
constexpr RegistryRoot kLm = RegistryRoot::kLocalMachine;
const std::string kInstall = "Software\\ZovaduzoRUR\\QH1\\install";
const std::string kUninstallEntries = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char* const kLine = "\"C:\\Tools\\qh1uninst.exe\" -u";

// Only a line that ends exactly in lower-case "-u" counts; a trailing blank, an upper-case U or a
// further word all fail.
TEST(Qh1CommandLine, OnlyALineEndingInLowerCaseDashUCounts) {
  struct Case {
    const char* line;
    bool acts;
  } cases[] = {{"qh1uninst -u", true}, {"-u", true},         {"qh1uninst-u", true},     {"qh1uninst", false},
               {"qh1uninst -U", false}, {"qh1uninst -u ", false}, {"qh1uninst -u x", false}, {"u", false},
               {"", false}};
  for (const Case& c : cases) EXPECT_EQ(EndsWithUninstallOption(c.line), c.acts) << c.line;
}

class Qh1RunTest : public ::testing::Test {
 protected:
  void Seed(RegistryRoot root) {
    host.SetValue(root, kInstall, "InfFile", "C:\\Program Files\\Qh1\\qh1.inf");
    host.SetValue(root, kInstall, "1", "C:\\Qh1\\first.dll");
    // Named "Uninstall", so it is not a path value even though its data looks like one, and the
    // file must be kept.
    host.SetValue(root, kInstall, "Uninstall", "C:\\Qh1\\not-a-path");
    host.SetValue(root, kInstall, "2", "C:\\Qh1\\second.txt");
    host.SetValue(root, kInstall, "DisplayName", "C:\\Qh1\\also-not");
    host.shortNames["c:\\program files\\qh1\\qh1.inf"] = "C:\\PROGRA~1\\Qh1\\qh1.inf";
  }
  void SetUp() override {
    host.SetValue(kLm, kUninstallEntries + "\\Qh1.dll", "DisplayName", "Qh1");
    host.SetValue(kLm, kUninstallEntries + "\\Other", "DisplayName", "Other");
    host.AddFolder("C:\\Qh1");
    host.AddFile("C:\\Qh1\\first.dll");
    host.AddFile("C:\\Qh1\\second.txt");
    host.AddFile("C:\\Qh1\\not-a-path");
    host.AddFile("C:\\Qh1\\also-not");
    host.AddFolder("C:\\Tools");
    host.AddFile("C:\\Tools\\qh1uninst.exe");
    host.Lock("C:\\Tools\\qh1uninst.exe");  // the running program
  }
  FakeHost host;
};

TEST_F(Qh1RunTest, WithoutDashUOrWithoutStartNothingIsReadOrChanged) {
  Seed(kCu);
  EXPECT_EQ(RunQh1Uninstall(host, "qh1uninst -u x"), 0);
  EXPECT_EQ(host.dialogsShown, 0);
  // Any answer other than the default 1 counts as not confirmed, so only the dialog is logged and
  // both records stay.
  for (int answer : {2, -1, 0}) {
    host.dialogAnswer = answer;
    EXPECT_EQ(RunQh1Uninstall(host, kLine), 0);
  }
  EXPECT_THAT(host.log, ElementsAre("dialog", "dialog", "dialog"));
  EXPECT_TRUE(host.HasKey(kCu, kInstall));
  EXPECT_TRUE(host.HasKey(kLm, kUninstallEntries + "\\Qh1.dll"));
}

TEST_F(Qh1RunTest, UserRecordIsRemovedBeforeTheInfRunsAndOwnFileComesLast) {
  Seed(kCu);
  bool recordGoneAtRun = false;
  host.onRun = [&] { recordGoneAtRun = !host.HasKey(kCu, kInstall); };
  EXPECT_EQ(RunQh1Uninstall(host, kLine), 0);
  EXPECT_TRUE(recordGoneAtRun);
  ASSERT_EQ(host.processes.size(), 1u);
  EXPECT_EQ(host.processes[0].applicationPath, "C:\\WINDOWS\\rundll.exe");
  EXPECT_EQ(host.processes[0].commandLine,
            "C:\\WINDOWS\\rundll.exe setupx.dll,InstallHinfSection DefaultUninstall 132 C:\\PROGRA~1\\Qh1\\qh1.inf");
  // Paths are deleted from the last value to the first, so "2" goes before "1". The locked program
  // file is deferred because the host accepts reboot deletion, and the system's uninstall entry is
  // removed last.
  EXPECT_THAT(host.log, ElementsAre("dialog", "regdel HKCU\\Software\\ZovaduzoRUR\\Qh1\\install", "run",
                                    "delete C:\\Qh1\\second.txt", "delete C:\\Qh1\\first.dll",
                                    "defer C:\\Tools\\qh1uninst.exe",
                                    "regdel HKLM\\" + kUninstallEntries + "\\Qh1.dll"));
  EXPECT_THAT(host.messages, IsEmpty());
  EXPECT_TRUE(host.HasKey(kLm, kUninstallEntries + "\\Other"));
  EXPECT_TRUE(host.Exists("C:\\Qh1\\not-a-path"));
}

// A record under the local machine is used for removal, but its key remains, while the uninstall
// entry is still deleted.
TEST_F(Qh1RunTest, MachineRecordIsActedOnButKept) {
  Seed(kLm);
  EXPECT_EQ(RunQh1Uninstall(host, kLine), 0);
  EXPECT_FALSE(host.Exists("C:\\Qh1\\first.dll"));
  EXPECT_TRUE(host.HasKey(kLm, kInstall));
  EXPECT_FALSE(host.HasKey(kLm, kUninstallEntries + "\\Qh1.dll"));
}

// Both roots are tried before the run gives up with exit code 1, one message with no caption and
// style 0, and no further change.
TEST_F(Qh1RunTest, NoRecordAnywhereReportsAndChangesNothing) {
  EXPECT_EQ(RunQh1Uninstall(host, kLine), 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "Cannot open HKCU|HKLM\\Software\\ZovaduzoRUR\\QH1\\instal");
  EXPECT_FALSE(host.messages[0].caption.has_value());
  EXPECT_EQ(host.messages[0].style, 0u);
  EXPECT_TRUE(host.HasKey(kLm, kUninstallEntries + "\\Qh1.dll"));
  EXPECT_THAT(host.processes, IsEmpty());
}

// The record has no InfFile value, so only a message is shown: the record and the listed file
// stay, but the uninstall entry is still removed.
TEST_F(Qh1RunTest, MissingInfFileReportsButStillRemovesTheUninstallEntry) {
  host.SetValue(kCu, kInstall, "1", "C:\\Qh1\\first.dll");
  EXPECT_EQ(RunQh1Uninstall(host, kLine), 0);
  EXPECT_THAT(host.log, ElementsAre("dialog", "message Failed removing several files",
                                    "regdel HKLM\\" + kUninstallEntries + "\\Qh1.dll"));
  EXPECT_TRUE(host.HasKey(kCu, kInstall));
  EXPECT_TRUE(host.Exists("C:\\Qh1\\first.dll"));
}

// The folder still holds the two kept files, so one removal attempt fails. Because the system
// refuses reboot deletion, both the folder and the program file go to the rename section of
// wininit.ini, each read with capacity 30000. No short form is mapped, so the existing paths are
// written as they are.
TEST_F(Qh1RunTest, FullFolderIsDeferredAtOnceThroughTheRenameSection) {
  Seed(kCu);
  host.SetValue(kCu, kInstall, "3", "C:\\Qh1");
  host.acceptRebootDeletion = false;
  RunQh1Uninstall(host, kLine);
  EXPECT_EQ(host.removeFolderTries["C:\\Qh1"], 1);
  EXPECT_THAT(host.profiles["c:\\windows\\wininit.ini"]["rename"],
              ElementsAre("NUL=C:\\Qh1", "NUL=C:\\Tools\\qh1uninst.exe"));
  EXPECT_THAT(host.profileReadCapacities, ElementsAre(30000u, 30000u));
}

}  // namespace
}  // namespace uninstall
