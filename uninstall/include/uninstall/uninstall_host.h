// Everything the uninstallers ask of the system, behind one interface, so that their steps
// can run against the real system (PlatformHost) or an in-memory one in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_search.h"
#include "platform/registry.h"

namespace uninstall {

using platform::FoundFile;
using platform::RegistryAccess;
using platform::RegistryRoot;

class UninstallHost {
 public:
  virtual ~UninstallHost() = default;

  // Registry (see platform/registry.h for the meaning of capacities).
  virtual bool KeyOpens(RegistryRoot root, const std::string& path, RegistryAccess access) = 0;
  virtual bool CountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) = 0;
  virtual bool ValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                         std::string& name) = 0;
  virtual bool ReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                        std::string& text, std::size_t& byteCount) = 0;
  virtual bool DeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) = 0;

  // Files.
  virtual bool GetAttributes(const std::string& path, bool& isFolder) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  virtual bool RemoveFolder(const std::string& path) = 0;
  virtual bool FindFiles(const std::string& pattern, std::vector<FoundFile>& found) = 0;
  virtual std::string ShortPathName(const std::string& path) = 0;
  virtual bool DeleteAtReboot(const std::string& path) = 0;
  virtual bool ReadProfileSection(const std::string& file, const std::string& section, std::size_t initialCapacity,
                                  std::vector<std::string>& lines) = 0;
  virtual bool WriteProfileSection(const std::string& file, const std::string& section,
                                   const std::vector<std::string>& lines) = 0;
  virtual void FlushProfileCache(const std::string& file) = 0;

  // System and processes.
  virtual std::string WindowsFolder() = 0;
  virtual std::string SystemFolder() = 0;
  virtual std::string ProgramsMenuFolder() = 0;
  virtual bool IsNtFamily() = 0;
  virtual bool RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) = 0;
  virtual void Sleep(unsigned int milliseconds) = 0;
  virtual std::string OwnProgramPath() = 0;

  // The user. A missing caption means the system's default caption.
  virtual int ShowMessage(const std::string& text, const std::optional<std::string>& caption, unsigned int style) = 0;
  virtual int ShowConfirmationDialog(int resourceId, const std::string& consoleText) = 0;
  virtual std::string LoadString(unsigned int id, std::size_t capacity, const std::string& fallback) = 0;
};

}  // namespace uninstall
