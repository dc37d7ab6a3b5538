// The uninstallers' view of the real system: every call goes to the platform layer.
//
// The uninstallers work in CP932, as the install record and the command line define their
// paths; the platform layer takes host paths. This class is the boundary: on POSIX a path
// becomes a host path (HostPathFromCp932) before any file call, and a name or folder read
// from the system becomes CP932 (Cp932PathFromHost). A host name without a CP932 form keeps
// its raw bytes and is remembered, so that the same text leads back to the very same file
// instead of being read as CP932 and turned into another name. Windows: all unchanged.
#pragma once

#include <map>
#include <string>

#include "uninstall/uninstall_host.h"

namespace uninstall {

class PlatformHost final : public UninstallHost {
 public:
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
  std::string WindowsFolder() override;
  std::string SystemFolder() override;
  std::string ProgramsMenuFolder() override;
  bool IsNtFamily() override;
  bool RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) override;
  void Sleep(unsigned int milliseconds) override;
  std::string OwnProgramPath() override;
  int ShowMessage(const std::string& text, const std::optional<std::string>& caption, unsigned int style) override;
  int ShowConfirmationDialog(int resourceId, const std::string& consoleText) override;
  std::string LoadString(unsigned int id, std::size_t capacity, const std::string& fallback) override;

  // The host path for a CP932 path (public for the tests of the boundary).
  std::string ToHost(const std::string& cp932Path) const;
  // The CP932 text for a host path, or its raw bytes (remembered) when it has none.
  std::string FromHost(const std::string& hostPath);

 private:
  // Host names without a CP932 form: the text the uninstaller holds -> the host path.
  std::map<std::string, std::string> rawNames_;
};

}  // namespace uninstall
