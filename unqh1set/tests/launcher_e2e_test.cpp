// Runs the real Unqh1set program against three libraries named Unqh1.dll: none at all, one
// without the dialog export, and one whose export records its arguments.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>
#include <string>

#include "testing/scratch_folder.h"
#include "testing/windows_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace {

using qhtest::WindowsPath;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  int exitCode = 0;
  std::string messages;  // what the message boxes said, where the system lets us see it
};

#if defined(_WIN32)
// With a display, answers the launcher's message box once its text is there and returns
// "caption: text"; without one the box gives up by itself.
std::string AnswerMessageBox(HANDLE process) {
  std::string seen;
  HWND last = nullptr;
  int polls = 0;
  for (int waited = 0; WaitForSingleObject(process, 50) == WAIT_TIMEOUT && waited < 60000; waited += 50) {
    HWND box = FindWindowA("#32770", nullptr);
    if (!box) continue;
    if (box != last) {
      last = box;
      polls = 0;
      continue;
    }
    char caption[256] = {};
    char text[512] = {};
    GetWindowTextA(box, caption, sizeof(caption));
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
    if (++polls < 3 || (text[0] == '\0' && polls < 40)) continue;
    seen = std::string(caption) + ": " + text;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }
  return seen;
}

// The DLL search starts in the program's own folder: each case's folder holds a copy of the
// launcher and, when there is one, the library as Unqh1.dll.
Outcome Launch(const std::string& folder, const std::string& library) {
  const std::string program = folder + "\\Unqh1set.exe";
  CopyFileA(WindowsPath(UNQH1SET_EXE).c_str(), program.c_str(), FALSE);
  if (!library.empty()) CopyFileA(WindowsPath(library).c_str(), (folder + "\\Unqh1.dll").c_str(), FALSE);
  std::string line = "\"" + program + "\" ignored arguments";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  Outcome outcome{0x7777, ""};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process))
    return outcome;
  CloseHandle(process.hThread);
  outcome.messages = AnswerMessageBox(process.hProcess);
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  outcome.exitCode = static_cast<int>(code);
  return outcome;
}
#else
// The library is found through the library path; the message box prints to standard error.
Outcome Launch(const std::string& folder, const std::string& library) {
  const std::string searchPath = library.empty() ? folder : library.substr(0, library.rfind('/'));
  const std::string errors = folder + "/stderr.txt";
  std::string pathSetting = "LD_LIBRARY_PATH=" + searchPath;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("LD_LIBRARY_PATH=", 0) != 0) env.push_back(*e);
  env.push_back(pathSetting.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string program = UNQH1SET_EXE;
  std::string argument = "ignored";
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  Outcome outcome{0x7777, ""};
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : 0x7777;
  }
  posix_spawn_file_actions_destroy(&actions);
  outcome.messages = ReadAll(errors);
  return outcome;
}
#endif

void SetRecordFile(const std::string& path) {
#if defined(_WIN32)
  SetEnvironmentVariableA("QH_UNQH1_RECORD", path.c_str());
#else
  setenv("QH_UNQH1_RECORD", path.c_str(), 1);
#endif
}

TEST(LauncherEndToEnd, ExitCodesAndTheCallForEachLibrary) {
  const std::string record = ::testing::TempDir() + "unqh1-record.txt";
  std::remove(record.c_str());
  SetRecordFile(record);
  struct Case {
    const char* name;
    std::string library;
    int exitCode;
    const char* message;  // UTF-8 as the POSIX console shows it; null: no box
    const char* cp932;    // the same text as a Windows box holds it
  } cases[] = {
      {"missing", "", -1, "Unqh1.dllがないようです",
       "Unqh1.dll\x82\xaa\x82\xc8\x82\xa2\x82\xe6\x82\xa4\x82\xc5\x82\xb7"},
      {"old", OLD_UNQH1_LIBRARY, -2, "Unqh1.dll が 0.02 Build 14 以前のようです",
       "Unqh1.dll \x82\xaa 0.02 Build 14 \x88\xc8\x91\x4f\x82\xcc\x82\xe6\x82\xa4\x82\xc5\x82\xb7"},
      {"recording", RECORDING_UNQH1_LIBRARY, 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const qhtest::ScratchFolder folder(std::string("unqh1set_") + c.name + "_");
    const Outcome outcome = Launch(folder.FullPath(), c.library);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name;
#if defined(_WIN32)
    if (GetEnvironmentVariableA("DISPLAY", nullptr, 0) > 0) {
      // The box shows CP932 text under the launcher's caption.
      const std::string expected = c.message ? std::string("Unqh1set - Unqh1.dll settings: ") + c.cp932 : "";
      EXPECT_EQ(outcome.messages, expected) << c.name;
    }
#else
    if (c.message) {
      EXPECT_NE(outcome.messages.find(c.message), std::string::npos) << c.name << ": " << outcome.messages;
      EXPECT_NE(outcome.messages.find("[Unqh1set"), std::string::npos) << c.name << ": " << outcome.messages;
    } else {
      EXPECT_EQ(outcome.messages, "") << c.name;
    }
#endif
    if (c.exitCode != 0) {
      EXPECT_EQ(ReadAll(record), "") << c.name << ": the dialog export must not be called";
    }
  }
  // The export received no owner window, no buffer and mode 0, and its error value did not
  // change the exit code. The library was not unloaded before the process ended: the end
  // of the process released it.
  EXPECT_EQ(ReadAll(record), "owner=0 options=0 mode=0\ndetach=exit\n");
}

}  // namespace
