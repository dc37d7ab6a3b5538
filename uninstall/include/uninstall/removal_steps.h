// The steps both uninstallers share: the INF uninstall command, starting it and waiting,
// deletion at the next restart, and reading the paths of the install record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "uninstall/uninstall_host.h"

namespace uninstall {

// The two INF runners: the 32-bit "rundll32.exe setupapi" from the system folder, and the
// 16-bit "rundll.exe setupx.dll" from the Windows folder.
enum class InfRunner { kSetupApi, kSetupX };

struct InfCommand {
  std::string applicationPath;  // full path of the runner; empty when its folder is unknown
  std::string commandLine;      // runner, ",InstallHinfSection DefaultUninstall 132 ", INF path
};

// The INF path goes last and unquoted: the runner takes the rest of the line as the path.
// Its short form is used; when that cannot be had, the path as given.
InfCommand BuildInfCommand(UninstallHost& host, InfRunner runner, const std::string& infPath);

// Starts the command and waits for it; whether it started or succeeded is not looked at.
void RunAndWait(UninstallHost& host, const InfCommand& command);

// The WININIT.INI section of renames that the Windows 9x family carries out at its start.
struct RenameSection {
  const char* name;
  std::size_t bufferSize;  // first read size; a larger section is read whole all the same
};

// Arranges deletion of a file or empty folder at the next start of Windows: through the
// system's pending renames, or else as a "NUL=<short path>" line appended to the rename
// section of WININIT.INI in the Windows folder. An empty path names nothing and is ignored.
void DeleteAtRestart(UninstallHost& host, const std::string& path, const RenameSection& section);

// Section lines with the deletion of `shortPath` appended after every existing line.
std::vector<std::string> WithDeletionEntry(std::vector<std::string> lines, const std::string& shortPath);

struct ValueLimits {
  std::size_t nameCapacity;  // bytes for a value name, its NUL included
  std::size_t dataCapacity;  // bytes for a value's data
};

// The data of every value of the install key whose name begins with a digit, visited from
// the highest enumeration index down to 0. Values whose name or data cannot be read within
// the limits, and values without any data bytes, are skipped.
std::vector<std::string> ReadPathValues(UninstallHost& host, RegistryRoot root, const std::string& installKey,
                                        const ValueLimits& limits);

// Folder and name joined with exactly one backslash.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace uninstall
