// An in-memory system for the uninstallers' tests: registry, files, profile sections,
// processes and the user, with a log of every change in the order it happened.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "uninstall/uninstall_host.h"

namespace uninstall::testing {

struct ShownMessage {
  std::string text;
  std::optional<std::string> caption;
  unsigned int style = 0;
};

struct StartedProcess {
  std::string applicationPath;
  std::string commandLine;
};

class FakeHost : public UninstallHost {
 public:
  // Registry set-up and inspection. Paths are compared without regard to case.
  void AddKey(RegistryRoot root, const std::string& path);
  void SetValue(RegistryRoot root, const std::string& path, const std::string& name, const std::string& data);
  bool HasKey(RegistryRoot root, const std::string& path) const;

  // Files: a folder's parents must exist. `locked` entries cannot be deleted.
  void AddFolder(const std::string& path);
  void AddFile(const std::string& path);
  void Lock(const std::string& path);
  bool Exists(const std::string& path) const;
  std::vector<std::string> Remaining() const;

  // Behaviour switches.
  bool ntFamily = true;
  bool acceptRebootDeletion = true;
  std::string windowsFolder = "C:\\WINDOWS";
  std::string systemFolder = "C:\\WINDOWS\\system32";
  std::string programsFolder;
  std::string ownProgramPath = "C:\\Tools\\qh1uninst.exe";
  int dialogAnswer = 1;
  std::map<std::string, std::string> shortNames;     // long path (lower case) -> short form
  std::map<unsigned int, std::string> stringTable;   // loaded instead of the fallback
  std::function<void()> onRun;                       // runs inside RunProcessAndWait

  // What happened.
  std::vector<std::string> log;  // "run", "delete C:\x", "rmdir C:\x", "defer C:\x", "regdel HKCU\a\b", ...
  std::vector<ShownMessage> messages;
  std::vector<StartedProcess> processes;
  std::vector<unsigned int> sleeps;
  std::vector<std::string> rebootDeletions;
  std::map<std::string, int> removeFolderTries;
  int dialogsShown = 0;
  std::vector<std::size_t> profileReadCapacities;
  int profileFlushes = 0;
  std::map<std::string, std::map<std::string, std::vector<std::string>>> profiles;  // file, section (lower case)

  bool KeyOpens(RegistryRoot root, const std::string& path, RegistryAccess access) override;
  bool CountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) override;
  bool ValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                 std::string& name) override;
  bool ReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                std::string& text, std::size_t& byteCount) override;
  bool DeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) override;
  bool GetAttributes(const std::string& path, bool& isFolder) override;
  bool DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found) override;
  std::string ShortPathName(const std::string& path) override;
  bool DeleteAtReboot(const std::string& path) override;
  bool ReadProfileSection(const std::string& file, const std::string& section, std::size_t initialCapacity,
                          std::vector<std::string>& lines) override;
  bool WriteProfileSection(const std::string& file, const std::string& section,
                           const std::vector<std::string>& lines) override;
  void FlushProfileCache(const std::string& file) override;
  std::string WindowsFolder() override { return windowsFolder; }
  std::string SystemFolder() override { return systemFolder; }
  std::string ProgramsMenuFolder() override { return programsFolder; }
  bool IsNtFamily() override { return ntFamily; }
  bool RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) override;
  void Sleep(unsigned int milliseconds) override { sleeps.push_back(milliseconds); }
  std::string OwnProgramPath() override { return ownProgramPath; }
  int ShowMessage(const std::string& text, const std::optional<std::string>& caption, unsigned int style) override;
  int ShowConfirmationDialog(int resourceId, const std::string& consoleText) override;
  std::string LoadString(unsigned int id, std::size_t capacity, const std::string& fallback) override;

  // Values of a key in enumeration order (for assertions).
  std::vector<std::string> ValueNames(RegistryRoot root, const std::string& path) const;

 private:
  struct Key {
    std::string path;  // as first spelled
    std::vector<std::pair<std::string, std::string>> values;
  };
  struct Entry {
    std::string path;
    bool isFolder = false;
    bool locked = false;
  };
  static std::string KeyId(RegistryRoot root, const std::string& path);
  const Key* FindKey(RegistryRoot root, const std::string& path) const;
  bool HasChildren(const std::string& lowerPath) const;

  std::map<std::string, Key> keys_;  // by KeyId
  std::vector<Entry> entries_;       // creation order is the order a search gives
};

std::string Lower(const std::string& text);

}  // namespace uninstall::testing
