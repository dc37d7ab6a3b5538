// The generic archiver-DLL uninstaller: command line, install record, file and key removal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "uninstall/removal_steps.h"
#include "uninstall/uninstall_host.h"

namespace uninstall {

struct ArcOptions {
  bool listed = false;     // -l: the name is a DLL name under Software\ZovaduzoRUR
  bool uninstall = false;  // -u: without it nothing is done
  std::string name;        // the rest of the line, inner and trailing blanks kept
};

// Parses the raw command line (program name included).
ArcOptions ParseArcCommandLine(std::string_view line);

// Paths to remove, in removal order. Grows 16 slots at a time; adding fails without
// changing the list when memory runs out.
class PathList {
 public:
  bool Add(const std::string& path);
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

// Position just after the last ':', '\' or '/' that is not the second byte of a
// double-byte character; 0 when there is none.
std::size_t LastComponent(std::string_view path);

// Adds what `pattern` names: each match of a wildcard pattern after everything inside it,
// or the pattern itself when it has no wildcard or matches nothing.
bool Collect(UninstallHost& host, PathList& list, const std::string& pattern);

// Deletes one file or empty folder now; true when nothing is left there.
bool RemovePath(UninstallHost& host, const std::string& path);

// Deletes the Start Menu items of the DLL whose key path is given.
void DeleteStartMenuItems(UninstallHost& host, const std::string& keyPath);

// The string-table text `id` with every "%s" replaced by the caption.
std::string MessageText(UninstallHost& host, unsigned int id, const std::string& caption);

// One whole run; returns the exit code.
int RunArcUninstall(UninstallHost& host, std::string_view commandLine);

inline constexpr RenameSection kArcRenameSection{"rename", 32768};
inline constexpr unsigned int kArcMessageStyle = 0x00010000u;  // MB_OK | MB_SETFOREGROUND
inline constexpr unsigned int kRemoveTries = 12;
inline constexpr unsigned int kRemovePauseMs = 30;

}  // namespace uninstall
