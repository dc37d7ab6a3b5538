/*
 * Tests of the arc uninstaller against FakeHost, which records file, registry, process and message
 * activity. Unit tests pin down command-line parsing, LastComponent, Collect, PathList, RemovePath
 * and MessageText. ArcRunTest starts from a complete EXAMPLE32 install and checks full runs
 * through host.log order, messages, deferred deletions and what remains afterwards.
 */
#include "uninstall/arc_uninstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "uninstall/arc_texts.h"
#include "fake_host.h"

namespace uninstall {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using testing::FakeHost;

constexpr RegistryRoot kLm = RegistryRoot::kLocalMachine;
// The key that "-l EXAMPLE32" resolves to under the vendor root.
const std::string kDllKey = "Software\\ZovaduzoRUR\\EXAMPLE32";
const std::string kInstall = kDllKey + "\\install";
// The uninstall entry named by the install key's Uninstall value; it holds the DisplayName used as
// the caption.
const std::string kEntry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Example32Entry";

// The cases pin down several behaviours. The name is kept verbatim with trailing blanks. "-lu"
// reads only 'l'. An unknown option is skipped. An option may follow a closing quote directly. A
// lone trailing dash is dropped. A CP932 double-byte name passes through unchanged.
TEST(ArcCommandLine, ParsesOptionsAndKeepsTheNameUnchanged) {
  struct Case {
    const char* line;
    bool listed, uninstall;
    const char* name;
  } cases[] = {
      {"arcuninst", false, false, ""},
      {"arcuninst -l -u", true, true, ""},
      {"arcuninst -u NAME", false, true, "NAME"},
      {"arcuninst -l -u EXAMPLE32", true, true, "EXAMPLE32"},
      {"arcuninst -u -l  Two Words  ", true, true, "Two Words  "},
      {"arcuninst -lu EXAMPLE32", true, false, "u EXAMPLE32"},
      {"arcuninst -x -u N", false, true, "N"},
      {"\"C:\\Program Files\\arcuninst.exe\" -u N", false, true, "N"},
      {"\"C:\\Program Files\\arcuninst.exe\"-u N", false, true, "N"},
      {"arcuninst\t-u N", false, true, "N"},  // a tab ends the program name and is skipped as a blank
      {"arcuninst -u", false, true, ""},
      {"arcuninst -u -", false, true, ""},
      {"arcuninst -u \x95\\name", false, true, "\x95\\name"},
  };
  // Each expectation carries the input line so a failing case is identifiable.
  for (const Case& c : cases) {
    const ArcOptions options = ParseArcCommandLine(c.line);
    EXPECT_EQ(options.listed, c.listed) << c.line;
    EXPECT_EQ(options.uninstall, c.uninstall) << c.line;
    EXPECT_EQ(options.name, c.name) << c.line;
  }
}

// "\x95\" gives 0 because its backslash is the trail byte of a double-byte character. "d\\x95\x"
// gives 2 because only the first backslash separates.
TEST(LastComponent, FindsThePositionAfterTheLastSeparator) {
  struct Case {
    const char* path;
    std::size_t position;
  } cases[] = {
      {"", 0},           {"name", 0},          {"a\\b", 2},        {"C:name", 2},
      {"a/b\\c", 4},     {"dir\\", 4},         {"\x95\\", 0},      {"d\\\x95\\x", 2},
      {"d\\\x95\\", 2},  {"Software\\ZovaduzoRUR\\EXAMPLE32", 21},
  };
  for (const Case& c : cases) EXPECT_EQ(LastComponent(c.path), c.position) << c.path;
}

// A folder with one file and one subfolder holding one file, searched in the order added.
class CollectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.AddFolder("C:\\dir");
    host.AddFolder("C:\\dir\\sub");  // the search gives the folder before the file next to it
    host.AddFile("C:\\dir\\sub\\b.txt");
    host.AddFile("C:\\dir\\a.txt");
  }
  FakeHost host;
  PathList list;
};

// Depth-first order: sub's file, then sub, then a.txt; C:\dir itself is absent because only its
// contents match the pattern.
TEST_F(CollectTest, ContentsComeBeforeTheirFolderAndTheFolderItselfIsNotListed) {
  ASSERT_TRUE(Collect(host, list, "C:\\dir\\*.*"));
  EXPECT_THAT(list.paths(), ElementsAre("C:\\dir\\sub\\b.txt", "C:\\dir\\sub", "C:\\dir\\a.txt"));
}

// A wildcard with no match stays as written, and a plain path and the empty string go in
// unchanged. "?.txt" is a wildcard and expands to the one match, a.txt.
TEST_F(CollectTest, PatternsWithoutMatchOrWildcardAreListedUnchanged) {
  ASSERT_TRUE(Collect(host, list, "C:\\dir\\*.dll"));
  ASSERT_TRUE(Collect(host, list, "C:\\dir\\a.txt"));
  ASSERT_TRUE(Collect(host, list, ""));
  ASSERT_TRUE(Collect(host, list, "C:\\dir\\?.txt"));
  EXPECT_THAT(list.paths(), ElementsAre("C:\\dir\\*.dll", "C:\\dir\\a.txt", "", "C:\\dir\\a.txt"));
}

// Forty adds cross the growth steps at 16 and 32; the checks at 0, 16 and 39 show nothing is lost
// or reordered.
TEST(PathListTest, KeepsEveryPathInOrderAcrossGrowth) {
  PathList list;
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(list.Add("p" + std::to_string(i)));
  ASSERT_EQ(list.paths().size(), 40u);
  EXPECT_EQ(list.paths()[0], "p0");
  EXPECT_EQ(list.paths()[16], "p16");
  EXPECT_EQ(list.paths()[39], "p39");
}

// Empty and missing paths count as removed. The locked file reports false and is the only path
// left. The empty folder goes on the first try, with no pause.
TEST(RemovePathTest, ResultsForEachKindOfPath) {
  FakeHost host;
  host.AddFile("C:\\f.txt");
  host.AddFile("C:\\locked.dll");
  host.Lock("C:\\locked.dll");
  host.AddFolder("C:\\empty");
  EXPECT_TRUE(RemovePath(host, ""));
  EXPECT_TRUE(RemovePath(host, "C:\\missing"));
  EXPECT_TRUE(RemovePath(host, "C:\\f.txt"));
  EXPECT_FALSE(RemovePath(host, "C:\\locked.dll"));
  EXPECT_TRUE(RemovePath(host, "C:\\empty"));
  EXPECT_THAT(host.Remaining(), ElementsAre("C:\\locked.dll"));
  EXPECT_EQ(host.removeFolderTries["C:\\empty"], 1);
  EXPECT_THAT(host.sleeps, IsEmpty());
}

// A folder that keeps a file never empties, so every try fails and the pauses fall between tries.
TEST(RemovePathTest, FolderThatStaysIsTriedTwelveTimesWithElevenPauses) {
  FakeHost host;
  host.AddFolder("C:\\full");
  host.AddFile("C:\\full\\x");
  EXPECT_FALSE(RemovePath(host, "C:\\full"));
  EXPECT_EQ(host.removeFolderTries["C:\\full"], 12);
  EXPECT_EQ(host.sleeps, std::vector<unsigned int>(11, 30u));
}

// "%s" takes the caption, "%%" becomes "%" and "%d" stays literal. An id missing from the table
// yields the fallback text, and an overlong entry is cut by the 128 capacity.
TEST(MessageTextTest, OnlyTheCaptionIsSubstituted) {
  FakeHost host;
  host.stringTable[3] = "%s: 100%% %d done";
  EXPECT_EQ(MessageText(host, 3, "Cap"), "Cap: 100% %d done");
  EXPECT_EQ(MessageText(host, IDS_DONE_AFTER_REBOOT, "Cap"), TEXT_DONE_AFTER_REBOOT);
  host.stringTable[1] = std::string(300, 'x');
  EXPECT_EQ(MessageText(host, 1, "Cap").size(), 127u);
}

// A complete install of EXAMPLE32 recorded under HKLM.
class ArcRunTest : public ::testing::Test {
 protected:
  // Values 1 to 3 are paths, including a wildcard pattern under C:\Ex. The OTHER install key and
  // OTHER's Start Menu item must survive the EXAMPLE32 run.
  void SetUp() override {
    host.programsFolder = "C:\\Users\\u\\Start Menu\\Programs";
    host.SetValue(kLm, kInstall, "InfFile", "C:\\Program Files\\Ex\\ex.inf");
    host.SetValue(kLm, kInstall, "Uninstall", "Example32Entry");
    host.SetValue(kLm, kInstall, "1", "C:\\Ex");
    host.SetValue(kLm, kInstall, "2", "C:\\Ex\\*.*");
    host.SetValue(kLm, kInstall, "3", "C:\\Windows\\EXAMPLE32.DLL");
    host.SetValue(kLm, kEntry, "DisplayName", "Example 32 DLL");
    host.SetValue(kLm, "Software\\ZovaduzoRUR\\OTHER\\install", "InfFile", "x");
    // The short INF name that the expected command line ends with.
    host.shortNames["c:\\program files\\ex\\ex.inf"] = "C:\\PROGRA~1\\Ex\\ex.inf";
    host.AddFolder("C:\\Ex");
    host.AddFile("C:\\Ex\\readme.txt");
    host.AddFolder("C:\\Ex\\doc");
    host.AddFile("C:\\Ex\\doc\\a.htm");
    host.AddFolder("C:\\Windows");
    host.AddFile("C:\\Windows\\EXAMPLE32.DLL");
    host.AddFolder(host.programsFolder);
    host.AddFolder(host.programsFolder + "\\ZovaduzoRUR");
    host.AddFile(host.programsFolder + "\\ZovaduzoRUR\\EXAMPLE32 Help.lnk");
    host.AddFile(host.programsFolder + "\\ZovaduzoRUR\\EXAMPLE32.lnk");
    host.AddFile(host.programsFolder + "\\ZovaduzoRUR\\OTHER Help.lnk");
  }
  FakeHost host;
};

// None of these lines has both -u and a name, so the host log stays empty and the install key
// stays.
TEST_F(ArcRunTest, WithoutUOrNameNothingIsReadOrChanged) {
  for (const char* line : {"arcuninst", "arcuninst -l -u", "arcuninst -l EXAMPLE32", "arcuninst -lu EXAMPLE32"}) {
    EXPECT_EQ(RunArcUninstall(host, line), 0);
    EXPECT_THAT(host.log, IsEmpty()) << line;
    EXPECT_TRUE(host.HasKey(kLm, kInstall));
  }
}

// With no install key for the name, the run stops at the already-deleted message, which has no
// caption of its own, and no process is started.
TEST_F(ArcRunTest, MissingInstallKeyShowsMessageOneWithTheDefaultCaption) {
  EXPECT_EQ(RunArcUninstall(host, "arcuninst -u -l NOTHERE"), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, TEXT_ALREADY_DELETED);
  EXPECT_FALSE(host.messages[0].caption.has_value());
  EXPECT_EQ(host.messages[0].style, 0x10000u);
  EXPECT_THAT(host.processes, IsEmpty());
}

// The log shows the required order: INF run, then the paths in reverse value order with contents
// before folders, then the Start Menu items, the two keys and finally the message. The vendor root
// key and the OTHER install survive.
TEST_F(ArcRunTest, FullRunRemovesFilesItemsAndKeysInOrder) {
  EXPECT_EQ(RunArcUninstall(host, "\"C:\\Program Files\\arcuninst.exe\" -l -u EXAMPLE32"), 0);
  ASSERT_EQ(host.processes.size(), 1u);
  EXPECT_EQ(host.processes[0].commandLine,
            "C:\\WINDOWS\\system32\\rundll32.exe setupapi,InstallHinfSection DefaultUninstall 132 C:\\PROGRA~1\\Ex\\ex.inf");
  const std::string items = host.programsFolder + "\\ZovaduzoRUR\\";
  EXPECT_THAT(host.log,
              ElementsAre("run", "delete C:\\Windows\\EXAMPLE32.DLL", "delete C:\\Ex\\readme.txt",
                          "delete C:\\Ex\\doc\\a.htm", "rmdir C:\\Ex\\doc", "rmdir C:\\Ex", "delete " + items + "EXAMPLE32 Help.lnk",
                          "delete " + items + "EXAMPLE32.lnk", "regdel HKLM\\" + kDllKey + "\\install",
                          "regdel HKLM\\Software\\ZovaduzoRUR\\EXAMPLE32", "message Done."));
  EXPECT_THAT(host.Remaining(), ElementsAre("C:\\Windows", host.programsFolder, host.programsFolder + "\\ZovaduzoRUR",
                                            items + "OTHER Help.lnk"));
  EXPECT_EQ(host.messages[0].caption, std::optional<std::string>("Example 32 DLL"));
  EXPECT_TRUE(host.HasKey(kLm, "Software\\ZovaduzoRUR"));
  EXPECT_TRUE(host.HasKey(kLm, "Software\\ZovaduzoRUR\\OTHER\\install"));
}

// The locked file keeps both folders non-empty, so all three paths are deferred. The install key
// is removed anyway, and the after-reboot message follows.
TEST_F(ArcRunTest, FolderThatCannotBeRemovedIsDeferredAndMessageFourFollows) {
  host.Lock("C:\\Ex\\doc\\a.htm");
  RunArcUninstall(host, "arcuninst -l -u EXAMPLE32");
  EXPECT_THAT(host.rebootDeletions, ElementsAre("C:\\Ex\\doc\\a.htm", "C:\\Ex\\doc", "C:\\Ex"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, TEXT_DONE_AFTER_REBOOT);
  EXPECT_FALSE(host.HasKey(kLm, kInstall));
}

// With reboot deletion refused, the locked DLL lands as a NUL= entry in the lowercase rename
// section of WININIT.INI, read once with a 32768 capacity.
TEST_F(ArcRunTest, WininitFallbackUsesTheLowerCaseRenameSection) {
  host.acceptRebootDeletion = false;
  host.Lock("C:\\Windows\\EXAMPLE32.DLL");
  RunArcUninstall(host, "arcuninst -l -u EXAMPLE32");
  EXPECT_THAT(host.profiles["c:\\windows\\wininit.ini"]["rename"], ElementsAre("NUL=C:\\Windows\\EXAMPLE32.DLL"));
  EXPECT_THAT(host.profileReadCapacities, ElementsAre(32768u));
  EXPECT_EQ(host.messages[0].text, TEXT_DONE_AFTER_REBOOT);
}

// A 300-byte InfFile does not fit the 260-byte read, so the run stops before the INF process.
// Files and keys stay, and the cannot-delete message has no caption.
TEST_F(ArcRunTest, MissingInfFileShowsMessageTwoAndKeepsTheKeys) {
  host.SetValue(kLm, kInstall, "InfFile", std::string(300, 'i'));  // does not fit 260 bytes
  RunArcUninstall(host, "arcuninst -l -u EXAMPLE32");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, TEXT_CANNOT_DELETE);
  EXPECT_FALSE(host.messages[0].caption.has_value());
  EXPECT_THAT(host.processes, IsEmpty());
  EXPECT_TRUE(host.HasKey(kLm, kInstall));
  EXPECT_TRUE(host.Exists("C:\\Windows\\EXAMPLE32.DLL"));
}

// With an Uninstall value but no DisplayName, the caption is the entry's key path. Without an
// Uninstall value it stays the bare root, even though the entry has a DisplayName. With both, it
// is the DisplayName.
TEST_F(ArcRunTest, CaptionFallsBackToTheUninstallKeyPath) {
  struct Case {
    const char* uninstallValue;  // null: no such value
    bool displayName;
    std::string caption;
  } cases[] = {
      {"Example32Entry", false, kEntry},
      {nullptr, true, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"},
      {"Example32Entry", true, "Example 32 DLL"},
  };
  for (const Case& c : cases) {
    FakeHost h;
    h.SetValue(kLm, kInstall, "InfFile", "C:\\ex.inf");
    if (c.uninstallValue) h.SetValue(kLm, kInstall, "Uninstall", c.uninstallValue);
    if (c.displayName) h.SetValue(kLm, kEntry, "DisplayName", "Example 32 DLL");
    RunArcUninstall(h, "arcuninst -u -l EXAMPLE32");
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].caption, std::optional<std::string>(c.caption));
  }
}

// "Plain" loses only its install subkey. A deeper path also loses its own key from its parent,
// whether spelled out or built from -l.
TEST(ArcKeys, WhichKeysAreDeletedDependsOnTheKeyPath) {
  struct Case {
    const char* line;
    std::string keyPath;
    std::vector<std::string> deleted;
  } cases[] = {
      {"arcuninst -u Plain", "Plain", {"regdel HKLM\\Plain\\install"}},
      {"arcuninst -u Software\\Vendor\\Tool", "Software\\Vendor\\Tool",
       {"regdel HKLM\\Software\\Vendor\\Tool\\install", "regdel HKLM\\Software\\Vendor\\Tool"}},
      {"arcuninst -u -l Tool", "Software\\ZovaduzoRUR\\Tool",
       {"regdel HKLM\\Software\\ZovaduzoRUR\\Tool\\install", "regdel HKLM\\Software\\ZovaduzoRUR\\Tool"}},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.SetValue(kLm, c.keyPath + "\\install", "InfFile", "C:\\a.inf");
    RunArcUninstall(host, c.line);
    std::vector<std::string> deleted;
    for (const std::string& entry : host.log)
      if (entry.rfind("regdel", 0) == 0) deleted.push_back(entry);
    EXPECT_EQ(deleted, c.deleted) << c.line;
    // The first component of each key path always survives.
    EXPECT_TRUE(host.HasKey(kLm, c.keyPath.substr(0, c.keyPath.find('\\')))) << c.line;
  }
}

// Tails containing ".." or ":" are refused before any search, so keep.lnk stays. With an empty
// Programs folder nothing is searched at all.
TEST(ArcStartMenu, NamesThatClimbOutOfTheFolderDeleteNothing) {
  FakeHost host;
  host.programsFolder = "C:\\P";
  host.AddFolder("C:\\P");
  host.AddFolder("C:\\P\\ZovaduzoRUR");
  host.AddFile("C:\\P\\keep.lnk");
  DeleteStartMenuItems(host, "Software\\ZovaduzoRUR\\..\\keep");
  DeleteStartMenuItems(host, "Software\\ZovaduzoRUR\\C:\\P\\keep");
  EXPECT_TRUE(host.Exists("C:\\P\\keep.lnk"));
  host.programsFolder.clear();
  host.AddFile("C:\\P\\ZovaduzoRUR\\A.lnk");
  DeleteStartMenuItems(host, "Software\\ZovaduzoRUR\\A");
  EXPECT_TRUE(host.Exists("C:\\P\\ZovaduzoRUR\\A.lnk"));
}

}  // namespace
}  // namespace uninstall
