// The uninstallers' view of the real system: every call goes to the platform layer.
#pragma once

#include "uninstall_host.h"

namespace uninstall {

// Has no fields, so main can create one on the stack and pass it by reference; final, so nothing
// overrides these methods further.
class PlatformHost final : public UninstallHost {
 public:
  bool KeyOpens(RegistryRoot root, const std::string& path, RegistryAccess access) override;
  bool CountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) override;
  bool ValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                 std::string& name) override;
  bool ReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                std::string& text, std::size_t& byteCount) override;
  bool DeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) override;
  // The result is the return value, and the folder flag comes back through isFolder.
  bool GetAttributes(const std::string& path, bool& isFolder) override;
  bool DeleteFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found) override;
  std::string ShortPathName(const std::string& path) override;
  bool DeleteAtReboot(const std::string& path) override;
  // initialCapacity is the first buffer size for reading the section lines.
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
  // An empty optional caption asks for the default caption.
  int ShowMessage(const std::string& text, const std::optional<std::string>& caption, unsigned int style) override;
  int ShowConfirmationDialog(int resourceId, const std::string& consoleText) override;
  // The fallback is the text to use when the string cannot be loaded within capacity.
  std::string LoadString(unsigned int id, std::size_t capacity, const std::string& fallback) override;
};

}  // namespace uninstall
