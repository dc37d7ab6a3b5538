/*
 * Removal steps shared by the uninstallers. They build the INF DefaultUninstall command and run
 * it, defer a path's deletion to the next restart (through the host or WININIT.INI), and read the
 * numbered path values of an install key.
 */
#include "uninstall/removal_steps.h"

#include "platform/cp932.h"

namespace uninstall {

// An empty folder yields the name alone.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // A trailing backslash that is the second byte of a double-byte character is no separator.
  return platform::cp932::EndsInSeparator(folder) ? folder + name : folder + "\\" + name;
}

// For example, with the SetupApi runner and system folder "C:\WINDOWS\system32" the tests get
// "C:\WINDOWS\system32\rundll32.exe setupapi,InstallHinfSection DefaultUninstall 132
// C:\PROGRA~1\Ex\ex.inf". The SetupX runner uses the Windows folder, rundll.exe and "setupx.dll".
InfCommand BuildInfCommand(UninstallHost& host, InfRunner runner, const std::string& infPath) {
  const bool setupApi = runner == InfRunner::kSetupApi;
  const std::string folder = setupApi ? host.SystemFolder() : host.WindowsFolder();
  InfCommand command;
  // With no folder the application path stays empty, which later makes RunAndWait skip the run.
  if (!folder.empty()) command.applicationPath = JoinPath(folder, setupApi ? "rundll32.exe" : "rundll.exe");
  // The program is quoted inside the command line whenever its path contains a space.
  const std::string program = command.applicationPath.find(' ') != std::string::npos
                                  ? "\"" + command.applicationPath + "\""
                                  : command.applicationPath;
  // The INF path is the last, unquoted argument. Its short form keeps out the blanks a long path
  // can hold, as in the tests' C:\PROGRA~1; an empty short name falls back to the long path.
  std::string shortPath = host.ShortPathName(infPath);
  if (shortPath.empty()) shortPath = infPath;
  command.commandLine = program + (setupApi ? " setupapi" : " setupx.dll") +
                        ",InstallHinfSection DefaultUninstall 132 " + shortPath;
  return command;
}

// The process result is ignored; removal proceeds whether or not the INF ran.
void RunAndWait(UninstallHost& host, const InfCommand& command) {
  if (command.applicationPath.empty()) return;
  host.RunProcessAndWait(command.applicationPath, command.commandLine);
}

// "NUL=path" in WININIT.INI's rename section deletes the path at the next boot; appending it keeps
// the entries already there.
std::vector<std::string> WithDeletionEntry(std::vector<std::string> lines, const std::string& shortPath) {
  lines.push_back("NUL=" + shortPath);
  return lines;
}

// The host's own reboot deletion is tried first. Only if it refuses is the WININIT.INI section
// read with the section's buffer size, extended and written back, then flushed so the cached
// profile reaches the file. A failed read writes nothing, so existing entries are never
// overwritten with a partial list.
void DeleteAtRestart(UninstallHost& host, const std::string& path, const RenameSection& section) {
  if (path.empty()) return;
  if (host.DeleteAtReboot(path)) return;
  const std::string windows = host.WindowsFolder();
  if (windows.empty()) return;
  const std::string ini = JoinPath(windows, "WININIT.INI");
  std::vector<std::string> lines;
  if (!host.ReadProfileSection(ini, section.name, section.bufferSize, lines)) return;
  std::string shortPath = host.ShortPathName(path);
  if (shortPath.empty()) shortPath = path;
  host.WriteProfileSection(ini, section.name, WithDeletionEntry(std::move(lines), shortPath));
  host.FlushProfileCache(ini);
}

// Only values whose names start with a digit are paths; values that fail to read or are empty are
// skipped. Indices are walked from last to first, so the list comes out in reverse enumeration
// order. In the tests the DLL from value "3" is therefore removed before the "C:\Ex" entries.
std::vector<std::string> ReadPathValues(UninstallHost& host, RegistryRoot root, const std::string& installKey,
                                        const ValueLimits& limits) {
  std::vector<std::string> paths;
  std::uint32_t count = 0;
  if (!host.CountValues(root, installKey, count)) return paths;
  // Post-decrement in the test visits count-1 down to 0 and does nothing for a count of 0, with no
  // unsigned wrap.
  for (std::uint32_t index = count; index-- > 0;) {
    std::string name;
    if (!host.ValueName(root, installKey, index, limits.nameCapacity, name)) continue;
    if (name.empty() || name[0] < '0' || name[0] > '9') continue;
    std::string data;
    std::size_t bytes = 0;
    if (!host.ReadText(root, installKey, name, limits.dataCapacity, data, bytes) || bytes == 0) continue;
    paths.push_back(data);
  }
  return paths;
}

}  // namespace uninstall
