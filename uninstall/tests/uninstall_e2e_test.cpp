// Runs arcuninst.exe and qh1uninst.exe as separate processes against the real registry,
// file system and INF runner. Without a display the closing message box gives up by
// itself and the confirmation dialog cannot be shown; with a display (QH_WINE_DISPLAY)
// the dialog is answered through its window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/special_folders.h"
#include "testing/scratch_folder.h"
#include "testing/windows_path.h"

namespace {

using qhtest::WindowsPath;

void WriteFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool KeyExists(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void SetText(HKEY root, const std::string& path, const char* name, const std::string& data) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), static_cast<DWORD>(data.size() + 1));
  RegCloseKey(key);
}

// The system's list of deletions pending until the next start, lower-cased.
std::string PendingRenames() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return {};
  std::vector<char> data(1 << 16);
  DWORD size = static_cast<DWORD>(data.size());
  DWORD type = 0;
  std::string text;
  if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                       &size) == ERROR_SUCCESS)
    text.assign(data.data(), size);
  RegCloseKey(key);
  for (char& c : text) c = static_cast<char>(c == '\0' ? '|' : tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

void PressOk();

// Runs a program with a command line and returns its exit code. While it runs, `whileRunning`
// is called every 50 ms (for answering its windows).
DWORD RunProgram(const std::string& program, const std::string& arguments, void (*whileRunning)() = PressOk) {
  std::string line = "\"" + program + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // Wine, busy setting up a fresh prefix with a screen, once refused to start a program
  // for a moment; a few tries tell that apart from a program that cannot start at all.
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    if (attempt > 0) Sleep(500);
    started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process) != 0;
    if (!started) error = GetLastError();
  }
  if (!started) {
    ADD_FAILURE() << "could not start " << line << " (error " << error << ")";
    return 0xDEADBEEF;
  }
  CloseHandle(process.hThread);
  // A window nobody can answer must not hang the test: after a minute the program is ended.
  for (int waited = 0; WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT; waited += 50) {
    if (whileRunning) whileRunning();
    if (waited > 60000) TerminateProcess(process.hProcess, 0xDEADBEEF);
  }
  DWORD code = 0xDEADBEEF;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  return code;
}

// What the windows said while the program ran (with a display only).
std::string g_windowText;

bool HaveDisplay() { return GetEnvironmentVariableA("DISPLAY", nullptr, 0) > 0; }

// Answers a dialog or message box of the program, once one is there, with its OK/Start
// button, noting its caption and the text of its control 0xFFFF (the message of a message
// box, the static text of the dialog).
void PressOk() {
  static HWND seenWindow = nullptr;
  static int polls = 0;
  HWND window = FindWindowA("#32770", nullptr);
  if (!window) return;
  // A window is found as soon as it exists; its caption and controls come a little later.
  if (window != seenWindow) {
    seenWindow = window;
    polls = 0;
    return;
  }
  if (++polls < 3) return;
  char caption[256] = {};
  char text[512] = {};
  GetWindowTextA(window, caption, sizeof(caption));
  GetDlgItemTextA(window, 0xFFFF, text, sizeof(text));
  if (text[0] == '\0' && polls < 40) return;
  const std::string seen = std::string(caption) + ": " + text + "\n";
  if (g_windowText.size() < seen.size() ||
      g_windowText.compare(g_windowText.size() - seen.size(), seen.size(), seen) != 0)
    g_windowText += seen;
  PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(ArcUninstallEndToEnd, RemovesRecordedFilesRunsTheInfAndDefersWhatIsInUse) {
  const std::string name = "E2EARC" + std::to_string(GetCurrentProcessId());
  const std::string dllKey = "Software\\ZovaduzoRUR\\" + name;
  const std::string install = dllKey + "\\install";
  const std::string entry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name;
  const qhtest::ScratchFolder scratch("arc e2e ");  // a blank, so the INF path's short form matters
  const std::string root = scratch.FullPath();
  CreateDirectoryA((root + "\\data").c_str(), nullptr);
  CreateDirectoryA((root + "\\data\\sub").c_str(), nullptr);
  WriteFile(root + "\\data\\a.txt", "a");
  WriteFile(root + "\\data\\sub\\b.txt", "b");
  WriteFile(root + "\\single.dll", "s");
  WriteFile(root + "\\busy.dll", "busy");
  WriteFile(root + "\\by-inf.txt", "removed by the INF");
  WriteFile(root + "\\keep.txt", "not recorded");
  WriteFile(root + "\\uninst.inf",
            "[Version]\r\nSignature=\"$Windows NT$\"\r\n\r\n[DefaultUninstall]\r\nDelFiles=Del.Files\r\n"
            "DelReg=Del.Reg\r\n\r\n[DestinationDirs]\r\nDel.Files=01\r\n\r\n[Del.Files]\r\nby-inf.txt\r\n\r\n"
            "[Del.Reg]\r\nHKLM,\"" + dllKey + "\\Extra\"\r\n");
  const std::string programs = platform::ProgramsMenuFolder();
  ASSERT_FALSE(programs.empty());
  CreateDirectoryA((programs + "\\ZovaduzoRUR").c_str(), nullptr);
  WriteFile(programs + "\\ZovaduzoRUR\\" + name + " Help.lnk", "x");
  WriteFile(programs + "\\ZovaduzoRUR\\Other " + name + ".lnk", "x");

  SetText(HKEY_LOCAL_MACHINE, install, "InfFile", root + "\\uninst.inf");
  SetText(HKEY_LOCAL_MACHINE, install, "Uninstall", name);
  SetText(HKEY_LOCAL_MACHINE, install, "1", root + "\\data\\*.*");
  SetText(HKEY_LOCAL_MACHINE, install, "2", root + "\\single.dll");
  SetText(HKEY_LOCAL_MACHINE, install, "3", root + "\\busy.dll");
  SetText(HKEY_LOCAL_MACHINE, dllKey + "\\Extra", "x", "y");
  SetText(HKEY_LOCAL_MACHINE, entry, "DisplayName", "E2E archiver DLL");

  // Held open without delete sharing: the uninstaller cannot delete it now.
  HANDLE busy = CreateFileA((root + "\\busy.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  ASSERT_NE(busy, INVALID_HANDLE_VALUE);
  g_windowText.clear();
  EXPECT_EQ(RunProgram(WindowsPath(ARCUNINST_EXE), "-l -u " + name), 0u);
  CloseHandle(busy);
  if (HaveDisplay()) {
    // The closing box carries the display name as its caption and, in the Japanese
    // system's language, the string table's Japanese message 4.
    EXPECT_EQ(g_windowText.substr(0, g_windowText.find('\n')),
              "E2E archiver DLL: \x8d\xed\x8f\x9c\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x82\xaa\x81\x41"
              "\x8a\xae\x91\x53\x82\xc9\x8d\xed\x8f\x9c\x82\xb3\x82\xea\x82\xe9\x82\xcc\x82\xcd "
              "Windows \x8d\xc4\x8b\x4e\x93\xae\x8c\xe3\x82\xc5\x82\xb7\x81\x42");
  }

  EXPECT_FALSE(Exists(root + "\\data\\a.txt"));
  EXPECT_FALSE(Exists(root + "\\data\\sub\\b.txt"));
  EXPECT_FALSE(Exists(root + "\\data\\sub"));
  EXPECT_TRUE(Exists(root + "\\data")) << "the pattern's own folder is not recorded";
  EXPECT_FALSE(Exists(root + "\\single.dll"));
  EXPECT_FALSE(Exists(root + "\\by-inf.txt")) << "the INF's DefaultUninstall section did not run";
  EXPECT_TRUE(Exists(root + "\\keep.txt"));
  EXPECT_TRUE(Exists(root + "\\busy.dll"));
  EXPECT_NE(PendingRenames().find(Lower(root + "\\busy.dll")), std::string::npos) << PendingRenames();
  EXPECT_FALSE(Exists(programs + "\\ZovaduzoRUR\\" + name + " Help.lnk"));
  EXPECT_TRUE(Exists(programs + "\\ZovaduzoRUR\\Other " + name + ".lnk"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, dllKey + "\\Extra"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, install));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, dllKey));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\ZovaduzoRUR"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, entry)) << "the system's uninstall entry belongs to the setup";
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, entry.c_str());
}

TEST(ArcUninstallEndToEnd, WithoutDashUOrRecordNothingChanges) {
  const std::string name = "E2EARCKEEP" + std::to_string(GetCurrentProcessId());
  const std::string install = "Software\\ZovaduzoRUR\\" + name + "\\install";
  const qhtest::ScratchFolder scratch("arckeep");
  const std::string root = scratch.FullPath();
  WriteFile(root + "\\a.dll", "a");
  SetText(HKEY_LOCAL_MACHINE, install, "InfFile", root + "\\none.inf");
  SetText(HKEY_LOCAL_MACHINE, install, "1", root + "\\a.dll");
  EXPECT_EQ(RunProgram(WindowsPath(ARCUNINST_EXE), "-l " + name), 0u);
  EXPECT_EQ(RunProgram(WindowsPath(ARCUNINST_EXE), "-lu " + name), 0u);
  g_windowText.clear();
  EXPECT_EQ(RunProgram(WindowsPath(ARCUNINST_EXE), "-l -u Missing" + name), 0u);
  if (HaveDisplay()) {
    // Message 1 in Japanese ("すでに削除済みのようですが？(^_^;)"), under the system's own caption.
    EXPECT_NE(g_windowText.find(": \x82\xb7\x82\xc5\x82\xc9\x8d\xed\x8f\x9c\x8d\xcf\x82\xdd\x82\xcc"
                                "\x82\xe6\x82\xa4\x82\xc5\x82\xb7\x82\xaa\x81\x48(^_^;)\n"),
              std::string::npos)
        << g_windowText;
  }
  EXPECT_TRUE(Exists(root + "\\a.dll"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, install));
  // A missing INF file does not stop the removal.
  EXPECT_EQ(RunProgram(WindowsPath(ARCUNINST_EXE), "-l -u " + name), 0u);
  EXPECT_FALSE(Exists(root + "\\a.dll"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, install));
}

TEST(Qh1UninstallEndToEnd, ActsOnlyAfterTheDialogIsConfirmed) {
  const std::string install = "Software\\ZovaduzoRUR\\QH1\\install";
  const std::string entry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Qh1.dll";
  const qhtest::ScratchFolder scratch("qh1e2e");
  const std::string root = scratch.FullPath();
  CreateDirectoryA((root + "\\full").c_str(), nullptr);
  WriteFile(root + "\\full\\inside.txt", "x");
  WriteFile(root + "\\qh1.dll", "q");
  // The program deletes its own file at the next start: run a copy, never the build output.
  const std::string self = root + "\\qh1uninst.exe";
  ASSERT_TRUE(CopyFileA(WindowsPath(QH1UNINST_EXE).c_str(), self.c_str(), FALSE));
  SetText(HKEY_CURRENT_USER, install, "InfFile", root + "\\qh1.inf");
  SetText(HKEY_CURRENT_USER, install, "1", root + "\\qh1.dll");
  SetText(HKEY_CURRENT_USER, install, "2", root + "\\full");
  SetText(HKEY_LOCAL_MACHINE, entry, "DisplayName", "Qh1");

  EXPECT_EQ(RunProgram(self, "-u "), 0u);  // the line must end in -u
  EXPECT_EQ(RunProgram(self, "-U"), 0u);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, install));

  if (!HaveDisplay()) {
    // The dialog cannot be shown, which counts as not confirmed: nothing happens.
    EXPECT_EQ(RunProgram(self, "-u"), 0u);
    EXPECT_TRUE(Exists(root + "\\qh1.dll"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, install));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, entry));
    RegDeleteKeyA(HKEY_CURRENT_USER, install.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, entry.c_str());
    return;
  }
  g_windowText.clear();
  EXPECT_EQ(RunProgram(self, "-u"), 0u);
  EXPECT_EQ(g_windowText.substr(0, g_windowText.find('\n')), "QH1.DLL Uninstall: Are you ready to uninstall ?");
  EXPECT_FALSE(Exists(root + "\\qh1.dll"));
  EXPECT_TRUE(Exists(root + "\\full"));
  const std::string pending = PendingRenames();
  EXPECT_NE(pending.find(Lower(root + "\\full")), std::string::npos) << pending;
  EXPECT_NE(pending.find(Lower(self)), std::string::npos) << pending;
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, install));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, entry));
}

}  // namespace
