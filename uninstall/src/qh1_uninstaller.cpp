#include "uninstall/qh1_uninstaller.h"

#include <string>
#include <vector>

namespace uninstall {
namespace {

constexpr ValueLimits kValueLimits{2000, 300};
constexpr unsigned int kMbOk = 0;

bool Uninstall(UninstallHost& host, RegistryRoot root) {
  std::string infPath;
  std::size_t bytes = 0;
  if (!host.ReadText(root, kQh1InstallKey, "InfFile", 2000, infPath, bytes)) return false;
  // This uninstaller always names the Windows 9x runner.
  const InfCommand command = BuildInfCommand(host, InfRunner::kSetupX, infPath);
  std::vector<std::string> paths = ReadPathValues(host, root, kQh1InstallKey, kValueLimits);
  // The program's own file goes last; it is in use, so it always ends up deferred.
  const std::string self = host.OwnProgramPath();
  if (!self.empty()) paths.push_back(self);
  // The record is removed before the INF runs, and only the current user's copy.
  host.DeleteSubkey(RegistryRoot::kCurrentUser, "Software\\ZovaduzoRUR\\Qh1", "install");
  RunAndWait(host, command);
  for (const std::string& path : paths) {
    if (host.DeleteFile(path)) continue;
    if (host.RemoveFolder(path)) continue;
    DeleteAtRestart(host, path, kQh1RenameSection);
  }
  return true;
}

}  // namespace

bool EndsWithUninstallOption(std::string_view commandLine) {
  return commandLine.size() >= 2 && commandLine.substr(commandLine.size() - 2) == "-u";
}

int RunQh1Uninstall(UninstallHost& host, std::string_view commandLine) {
  if (!EndsWithUninstallOption(commandLine)) return 0;
  if (host.ShowConfirmationDialog(kConfirmDialogId, "QH1.DLL Uninstall\nAre you ready to uninstall ?") != 1) return 0;
  RegistryRoot root = RegistryRoot::kCurrentUser;
  if (!host.KeyOpens(root, kQh1InstallKey, RegistryAccess::kRead)) {
    root = RegistryRoot::kLocalMachine;
    if (!host.KeyOpens(root, kQh1InstallKey, RegistryAccess::kRead)) {
      host.ShowMessage(kCannotOpenText, std::nullopt, kMbOk);
      return 1;
    }
  }
  if (!Uninstall(host, root)) host.ShowMessage(kFailedRemovingText, std::nullopt, kMbOk);
  host.DeleteSubkey(RegistryRoot::kLocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", "Qh1.dll");
  return 0;
}

}  // namespace uninstall
