// A stand-in for the outside Unqh1.dll whose dialog export writes down the three arguments
// it receives (to the file named by QH_UNQH1_RECORD) and answers with an error value. When
// it is detached it adds how: "detach=exit" when the ending process releases it,
// "detach=unload" when it is unloaded while the process goes on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#define QH_EXPORT extern "C" __declspec(dllexport)
#define QH_WINAPI __stdcall
#else
#include <execinfo.h>
#define QH_EXPORT extern "C" __attribute__((visibility("default")))
#define QH_WINAPI
#endif

namespace {

bool g_called = false;

void RecordDetach(bool processEnds) {
  const char* path = std::getenv("QH_UNQH1_RECORD");
  if (!g_called || !path) return;
  if (std::FILE* file = std::fopen(path, "ab")) {
    std::fputs(processEnds ? "detach=exit\n" : "detach=unload\n", file);
    std::fclose(file);
  }
}

}  // namespace

QH_EXPORT int QH_WINAPI UnQh1ConfigDialog(void* owner, char* options, int mode) {
  const char* path = std::getenv("QH_UNQH1_RECORD");
  if (!path) return -1;
  if (std::FILE* file = std::fopen(path, "wb")) {
    std::fprintf(file, "owner=%llu options=%llu mode=%d\n",
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(owner)),
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(options)), mode);
    std::fclose(file);
  }
  g_called = true;
  return -1;
}

#if defined(_WIN32)
// The system tells the two apart: a non-null `reserved` at detach means the process ends.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH) RecordDetach(reserved != nullptr);
  return TRUE;
}
#else
// The loader runs this at dlclose or at the process's end; an unload has dlclose on the stack.
__attribute__((destructor)) static void Detach() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  bool unloading = false;
  if (char** names = backtrace_symbols(frames, count)) {
    for (int i = 0; i < count; ++i)
      if (std::strstr(names[i], "dlclose") != nullptr) unloading = true;
    std::free(names);
  }
  RecordDetach(!unloading);
}
#endif
