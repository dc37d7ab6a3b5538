#include <windows.h>

#include "platform/process.h"

namespace platform {

bool RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  std::string line = commandLine;  // CreateProcessA may write into its command line
  // The application path is given, so the system never searches for the program (the
  // caller's folder and the current folder are not consulted).
  if (!CreateProcessA(applicationPath.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process))
    return false;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  return true;
}

std::string RawCommandLine(int, char**) {
  const char* line = GetCommandLineA();
  return line ? std::string(line) : std::string();
}

bool IsNtFamily() { return (GetVersion() & 0x80000000u) == 0; }

void SleepMilliseconds(unsigned int milliseconds) { Sleep(milliseconds); }

}  // namespace platform
