/*
 * Tests the separate removal steps against the in-memory host. These steps are building and
 * running the INF uninstall command, deferring a deletion until restart, and reading the path
 * values of an install record. The command cases pair folder settings and short forms with the
 * expected program path and command line. Deferral is checked both when the system accepts it and
 * when it falls back to appending "NUL=" lines to the section named in the RenameSection value.
 */
#include "uninstall/removal_steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_host.h"

namespace uninstall {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::FakeHost;

// The second field is the capacity passed to the profile read, as profileReadCapacities shows.
constexpr RenameSection kSection{"rename", 32768};
// Lower case because the fake stores profiles under lower-cased file names. It is the default
// Windows folder plus wininit.ini.
const std::string kIni = "c:\\windows\\wininit.ini";

struct CommandCase {
  const char* label;
  InfRunner runner;
  std::string windows, system, shortInf;
  std::string application, commandLine;
};

// Each case puts the runner in the system folder for kSetupApi and in the Windows folder for
// kSetupX. The program path is quoted only when it contains a blank. The INF path is never quoted,
// and the short form replaces it when one is mapped.
TEST(InfCommand, RunnerIsNamedByFullPathAndInfPathGoesLastUnquoted) {
  const std::string inf = "C:\\Program Files\\Arc\\arc.inf";
  const CommandCase cases[] = {
      {"setupapi from the system folder", InfRunner::kSetupApi, "C:\\WINDOWS", "C:\\WINDOWS\\system32", "C:\\PROGRA~1\\Arc\\arc.inf",
       "C:\\WINDOWS\\system32\\rundll32.exe",
       "C:\\WINDOWS\\system32\\rundll32.exe setupapi,InstallHinfSection DefaultUninstall 132 C:\\PROGRA~1\\Arc\\arc.inf"},
      {"setupx from the Windows folder", InfRunner::kSetupX, "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "C:\\PROGRA~1\\Arc\\arc.inf",
       "C:\\WINDOWS\\rundll.exe",
       "C:\\WINDOWS\\rundll.exe setupx.dll,InstallHinfSection DefaultUninstall 132 C:\\PROGRA~1\\Arc\\arc.inf"},
      {"no short form: the long path", InfRunner::kSetupApi, "C:\\W", "C:\\W\\S", "",
       "C:\\W\\S\\rundll32.exe", "C:\\W\\S\\rundll32.exe setupapi,InstallHinfSection DefaultUninstall 132 " + inf},
      {"folder with a blank is quoted", InfRunner::kSetupApi, "C:\\My Win", "C:\\My Win\\sys", "C:\\A.INF",
       "C:\\My Win\\sys\\rundll32.exe",
       "\"C:\\My Win\\sys\\rundll32.exe\" setupapi,InstallHinfSection DefaultUninstall 132 C:\\A.INF"},
      {"root folder keeps one separator", InfRunner::kSetupX, "D:\\", "D:\\S", "C:\\A.INF", "D:\\rundll.exe",
       "D:\\rundll.exe setupx.dll,InstallHinfSection DefaultUninstall 132 C:\\A.INF"},
  };
  for (const CommandCase& c : cases) {
    FakeHost host;
    host.windowsFolder = c.windows;
    host.systemFolder = c.system;
    if (!c.shortInf.empty()) host.shortNames[testing::Lower(inf)] = c.shortInf;
    const InfCommand command = BuildInfCommand(host, c.runner, inf);
    EXPECT_EQ(command.applicationPath, c.application) << c.label;
    EXPECT_EQ(command.commandLine, c.commandLine) << c.label;
    RunAndWait(host, command);
    ASSERT_EQ(host.processes.size(), 1u) << c.label;
    EXPECT_EQ(host.processes[0].applicationPath, c.application) << c.label;
    EXPECT_EQ(host.processes[0].commandLine, c.commandLine) << c.label;
  }
}

// With an empty system folder, the built command starts no process.
TEST(InfCommand, UnknownRunnerFolderStartsNothing) {
  FakeHost host;
  host.systemFolder.clear();
  RunAndWait(host, BuildInfCommand(host, InfRunner::kSetupApi, "C:\\a.inf"));
  EXPECT_THAT(host.processes, IsEmpty());
}

// When the system takes the path, wininit.ini is neither read nor flushed.
TEST(DeleteAtRestart, AcceptedByTheSystemNeverTouchesWininit) {
  FakeHost host;
  DeleteAtRestart(host, "C:\\x\\a.dll", kSection);
  EXPECT_THAT(host.rebootDeletions, ElementsAre("C:\\x\\a.dll"));
  EXPECT_THAT(host.profiles, IsEmpty());
  EXPECT_EQ(host.profileFlushes, 0);
}

// The existing lines stay first. a.dll is written in its mapped short form, and gone.dll is
// neither mapped nor a host entry, so it is written as passed. "Rename" reaches the same section
// as "rename" because names are compared in lower case. Each call reads with its own capacity and
// flushes once.
TEST(DeleteAtRestart, RefusedPathsAreAppendedAfterExistingEntries) {
  FakeHost host;
  host.acceptRebootDeletion = false;
  host.AddFile("C:\\Program Files\\a.dll");
  host.AddFile("C:\\Program Files\\b.dll");
  host.shortNames["c:\\program files\\a.dll"] = "C:\\PROGRA~1\\A.DLL";
  host.profiles[kIni]["rename"] = {"NUL=C:\\OLD1.TMP", "C:\\NEW.DLL=C:\\NEW.TMP"};
  DeleteAtRestart(host, "C:\\Program Files\\a.dll", kSection);
  // No short form: the long path is recorded rather than nothing.
  DeleteAtRestart(host, "C:\\Program Files\\gone.dll", {"Rename", 30000});
  EXPECT_THAT(host.profiles[kIni]["rename"],
              ElementsAre("NUL=C:\\OLD1.TMP", "C:\\NEW.DLL=C:\\NEW.TMP", "NUL=C:\\PROGRA~1\\A.DLL",
                          "NUL=C:\\Program Files\\gone.dll"));
  EXPECT_THAT(host.profileReadCapacities, ElementsAre(32768u, 30000u));
  EXPECT_EQ(host.profileFlushes, 2);
}

// a.dll exists but has no mapping, so ShortPathName returns the path unchanged.
TEST(DeleteAtRestart, MissingSectionGetsExactlyOneEntry) {
  FakeHost host;
  host.acceptRebootDeletion = false;
  host.AddFile("C:\\a.dll");
  DeleteAtRestart(host, "C:\\a.dll", kSection);
  EXPECT_THAT(host.profiles[kIni]["rename"], ElementsAre("NUL=C:\\a.dll"));
}

// Neither call reaches the system or the profile, so both stay empty.
TEST(DeleteAtRestart, NothingToRecordForAnEmptyPathOrWithoutWindowsFolder) {
  FakeHost host;
  host.acceptRebootDeletion = false;
  DeleteAtRestart(host, "", kSection);
  host.windowsFolder.clear();
  DeleteAtRestart(host, "C:\\a.dll", kSection);
  EXPECT_THAT(host.profiles, IsEmpty());
  EXPECT_THAT(host.rebootDeletions, IsEmpty());
}

// Only the digit-led names are returned, walked from the last enumeration index down rather than
// in numeric order. With 256/260, the 301-character name and the 300-byte data fail. With
// 2000/300, the long name fits, but 300 bytes plus the terminator still exceed 300. "0" yields an
// empty string, and "10" comes before "1" because it was set later.
TEST(InstallRecord, DigitValuesAreVisitedFromTheHighestIndexDown) {
  FakeHost host;
  const std::string key = "Software\\ZovaduzoRUR\\X\\install";
  host.SetValue(RegistryRoot::kLocalMachine, key, "InfFile", "C:\\x.inf");
  host.SetValue(RegistryRoot::kLocalMachine, key, "1", "C:\\one");
  host.SetValue(RegistryRoot::kLocalMachine, key, "Uninstall", "X");
  host.SetValue(RegistryRoot::kLocalMachine, key, "10", "C:\\ten");
  host.SetValue(RegistryRoot::kLocalMachine, key, "0", "");
  host.SetValue(RegistryRoot::kLocalMachine, key, "2", std::string(300, 'p'));  // too long for the data buffer
  host.SetValue(RegistryRoot::kLocalMachine, key, "3" + std::string(300, 'n'), "C:\\long-name");
  host.SetValue(RegistryRoot::kLocalMachine, key, "DisplayName", "C:\\not-a-path");
  EXPECT_THAT(ReadPathValues(host, RegistryRoot::kLocalMachine, key, {256, 260}), ElementsAre("", "C:\\ten", "C:\\one"));
  EXPECT_THAT(ReadPathValues(host, RegistryRoot::kLocalMachine, key, {2000, 300}),
              ElementsAre("C:\\long-name", "", "C:\\ten", "C:\\one"));
  // No record exists under the current user, so nothing is returned.
  EXPECT_THAT(ReadPathValues(host, RegistryRoot::kCurrentUser, key, {256, 260}), IsEmpty());
}

}  // namespace
}  // namespace uninstall
