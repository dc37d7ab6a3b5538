// DLL entry and version resource on Windows.
#include <windows.h>

#include <cstring>

#include "frame.h"
#include "platform/message_box.h"

namespace {

HINSTANCE ownModule = nullptr;

}  // namespace

namespace pakko {

ArchiverDll& Dll() {
  // Never destroyed: the unload step below still needs it after static destructors ran.
  static ArchiverDll* const dll = new ArchiverDll(kBackEndName, platform::ShowMessageBox);
  return *dll;
}

bool OwnFileVersion(std::uint32_t& mostSignificant, std::uint32_t& leastSignificant) {
  // Read at every call from the module's own version resource (identifier 1).
  HRSRC found = FindResourceA(ownModule, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(ownModule, found);
  const auto* data = loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
  const DWORD size = SizeofResource(ownModule, found);
  if (!data) return false;
  // The fixed part starts with its signature on a 4-byte boundary after the key text.
  for (DWORD at = 0; at + sizeof(VS_FIXEDFILEINFO) <= size; at += 4) {
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, data + at, sizeof(info));
    if (info.dwSignature == 0xFEEF04BDu) {
      mostSignificant = info.dwFileVersionMS;
      leastSignificant = info.dwFileVersionLS;
      return true;
    }
  }
  return false;
}

}  // namespace pakko

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      ownModule = instance;
      pakko::Dll().BindBackEnd();  // a missing back end is shown, and the DLL still loads
      break;
    case DLL_PROCESS_DETACH:
      // At process exit (reserved not null) other DLLs may already be gone; the system
      // frees the back end itself then. Only an explicit unload releases it here.
      if (reserved == nullptr) pakko::Dll().ReleaseBackEnd();
      break;
    default:
      break;
  }
  return TRUE;
}
