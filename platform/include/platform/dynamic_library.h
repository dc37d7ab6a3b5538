// Loading a library by name at run time (LoadLibraryA / dlopen).
#pragma once

#include <memory>
#include <string>

namespace platform {

class DynamicLibrary {
 public:
  // Loads by name, as the system's search rules find it. On POSIX a name ending in ".dll"
  // (any case) that does not load as given is tried with ".so" in its place, so
  // "7-zip32.DLL" finds "7-zip32.so" on the library path. Null when it cannot be loaded.
  static std::unique_ptr<DynamicLibrary> Load(const std::string& name);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // The library is not unloaded when this object goes: it stays until the process ends,
  // which releases it (a library may still run code of its own after its caller is done).
  void KeepUntilProcessEnds() { keep_ = true; }

  // The address of an exported name, or null.
  void* Symbol(const char* name) const;

  template <typename Fn>
  Fn Function(const char* name) const {
    return reinterpret_cast<Fn>(Symbol(name));
  }

 private:
  explicit DynamicLibrary(void* handle) : handle_(handle) {}
  void* handle_;
  bool keep_ = false;
};

}  // namespace platform
