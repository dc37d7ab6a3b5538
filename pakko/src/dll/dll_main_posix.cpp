// Load and unload of the shared object on POSIX: the same binding as the Windows DLL
// entry; the version numbers come from the build, as there is no version resource.
#include <dlfcn.h>

#include <string>

#include "frame.h"
#include "pakko_version.h"
#include "platform/message_box.h"

namespace pakko {

namespace {

// The back end beside this shared object, as Windows finds it beside the program. The
// folder is taken from the object's own address, not from the search path, which
// sanitizer runtimes change by intercepting the loader.
std::string BackEndPath() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&BackEndPath), &info) == 0 || !info.dli_fname) return kBackEndName;
  const std::string self = info.dli_fname;
  const std::size_t slash = self.rfind('/');
  if (slash == std::string::npos) return kBackEndName;
  return self.substr(0, slash + 1) + kBackEndName;
}

}  // namespace

ArchiverDll& Dll() {
  // Never destroyed: the unload step below still needs it after static destructors ran.
  static ArchiverDll* const dll = new ArchiverDll(BackEndPath(), platform::ShowMessageBox);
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
