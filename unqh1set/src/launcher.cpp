#include "unqh1set/launcher.h"

#include "platform/message_box.h"

namespace unqh1set {
namespace {

// The archiver-DLL configuration entry: owner window, option buffer, mode; the called
// function removes its arguments (the Windows API convention, which only 32-bit x86 tells
// apart).
#if defined(_WIN32) && !defined(_WIN64)
#define QH_WINAPI __stdcall
#else
#define QH_WINAPI
#endif
using ConfigDialogFunction = int(QH_WINAPI*)(void* owner, char* options, int mode);

}  // namespace

int RunLauncher(LauncherSystem& system) {
  if (!system.LoadDll()) {
    system.ShowMessage(kMissingDllText, kCaption);
    return kExitNoDll;
  }
  if (!system.FindDialogExport()) {
    system.ShowMessage(kOldDllText, kCaption);
    system.UnloadDll();
    return kExitNoExport;
  }
  system.CallDialog();  // its result says nothing the launcher acts on
  return kExitDone;
}

PlatformLauncher::~PlatformLauncher() {
  if (library_) library_->KeepUntilProcessEnds();
}

bool PlatformLauncher::LoadDll() {
  library_ = platform::DynamicLibrary::Load("Unqh1.dll");
  return library_ != nullptr;
}

bool PlatformLauncher::FindDialogExport() {
  dialog_ = library_ ? library_->Symbol("UnQh1ConfigDialog") : nullptr;
  return dialog_ != nullptr;
}

void PlatformLauncher::CallDialog() {
  if (dialog_) reinterpret_cast<ConfigDialogFunction>(dialog_)(nullptr, nullptr, 0);
}

void PlatformLauncher::UnloadDll() {
  dialog_ = nullptr;
  library_.reset();
}

void PlatformLauncher::ShowMessage(const std::string& text, const std::string& caption) {
  platform::ShowMessageBox(nullptr, text, caption, platform::kMbOk);
}

}  // namespace unqh1set
