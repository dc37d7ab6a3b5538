// Opens the settings dialog of the outside Unqh1.dll.
#pragma once

#include <memory>
#include <string>

#include "platform/dynamic_library.h"

namespace unqh1set {

// What the launcher needs of the system.
class LauncherSystem {
 public:
  virtual ~LauncherSystem() = default;
  virtual bool LoadDll() = 0;            // loads "Unqh1.dll" by name
  virtual bool FindDialogExport() = 0;   // looks up "UnQh1ConfigDialog"
  virtual void CallDialog() = 0;         // calls it with no owner, no buffer, mode 0
  virtual void UnloadDll() = 0;
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

inline constexpr int kExitDone = 0;
inline constexpr int kExitNoDll = -1;
inline constexpr int kExitNoExport = -2;

extern const char* const kMissingDllText;   // "Unqh1.dll seems to be missing", in Japanese
extern const char* const kOldDllText;       // "Unqh1.dll seems to be 0.02 Build 14 or older"
extern const char* const kCaption;

// One run; returns the exit code.
int RunLauncher(LauncherSystem& system);

// The real system: the platform's dynamic loading and message box.
class PlatformLauncher final : public LauncherSystem {
 public:
  // A library still loaded stays loaded until the process ends: ending the process releases
  // it, never this object's destruction when main returns.
  ~PlatformLauncher() override;
  bool LoadDll() override;
  bool FindDialogExport() override;
  void CallDialog() override;
  void UnloadDll() override;
  void ShowMessage(const std::string& text, const std::string& caption) override;

 private:
  std::unique_ptr<platform::DynamicLibrary> library_;
  void* dialog_ = nullptr;
};

}  // namespace unqh1set
