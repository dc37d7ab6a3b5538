/*
 * Loads a library by name, looks up exported symbols in it, and unloads it when the object is
 * destroyed unless it was marked to stay.
 */
#include <windows.h>

#include "platform/dynamic_library.h"

namespace platform {

std::unique_ptr<DynamicLibrary> DynamicLibrary::Load(const std::string& name) {
  HMODULE module = LoadLibraryA(name.c_str());
  // A load failure returns null rather than an object with no handle.
  if (!module) return nullptr;
  return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() {
  // A library marked to keep stays loaded, so pointers obtained from it stay valid after this
  // object goes.
  if (!keep_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::Symbol(const char* name) const {
  // Returns null when the library exports no such name.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace platform
