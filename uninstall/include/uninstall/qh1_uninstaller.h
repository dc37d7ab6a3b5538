// The qh1 DLL uninstaller: "-u" test, confirmation dialog, install record, removal.
#pragma once

#include <string_view>

#include "uninstall/removal_steps.h"
#include "uninstall/uninstall_host.h"

namespace uninstall {

// True when the whole command line ends in "-u" (case must match).
bool EndsWithUninstallOption(std::string_view commandLine);

// One whole run; returns the exit code.
int RunQh1Uninstall(UninstallHost& host, std::string_view commandLine);

inline constexpr int kConfirmDialogId = 101;
inline constexpr RenameSection kQh1RenameSection{"Rename", 30000};
inline constexpr const char* kQh1InstallKey = "Software\\ZovaduzoRUR\\QH1\\install";
inline constexpr const char* kCannotOpenText = "Cannot open HKCU|HKLM\\Software\\ZovaduzoRUR\\QH1\\instal";
inline constexpr const char* kFailedRemovingText = "Failed removing several files";

}  // namespace uninstall
