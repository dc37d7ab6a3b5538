/*
 * Loads a shared library with dlopen, with a retry for Windows-style names. The destructor closes
 * the handle unless keep_ is set.
 */
#include <dlfcn.h>
#include <strings.h>

#include "platform/dynamic_library.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& name) {
  const std::string& native = name;
  void* handle = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  // When a name ending in ".dll", in any case, fails to load, the same stem with ".so" is tried:
  // "foo.DLL" becomes "foo.so".
  if (!handle && native.size() > 4 && strcasecmp(native.c_str() + native.size() - 4, ".dll") == 0) {
    std::string so = native.substr(0, native.size() - 4) + ".so";
    handle = dlopen(so.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!handle) return nullptr;
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
  if (!keep_) dlclose(handle_);
}

void* DynamicLibrary::Symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace platform
