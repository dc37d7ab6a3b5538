// Load and unload of the shared object on POSIX: the same binding as the Windows DLL
// entry; the version numbers come from the build, as there is no version resource.
#include "frame.h"
#include "pakko_version.h"
#include "platform/message_box.h"

namespace pakko {

ArchiverDll& Dll() {
  // Never destroyed: the unload step below still needs it after static destructors ran.
  static ArchiverDll* const dll = new ArchiverDll(kBackEndName, platform::ShowMessageBox);
  return *dll;
}

bool OwnFileVersion(std::uint32_t& mostSignificant, std::uint32_t& leastSignificant) {
  mostSignificant = (kVersionMajor << 16) | kVersionMinor;
  leastSignificant = (kVersionThird << 16) | kVersionFourth;
  return true;
}

}  // namespace pakko

__attribute__((constructor)) static void AttachProcess() { pakko::Dll().BindBackEnd(); }
__attribute__((destructor)) static void DetachProcess() { pakko::Dll().ReleaseBackEnd(); }
