// A stand-in for the outside Unqh1.dll whose dialog export writes down the three arguments
// it receives (to the file named by QH_UNQH1_RECORD) and answers with an error value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#define QH_EXPORT extern "C" __declspec(dllexport)
#define QH_WINAPI __stdcall
#else
#define QH_EXPORT extern "C" __attribute__((visibility("default")))
#define QH_WINAPI
#endif

QH_EXPORT int QH_WINAPI UnQh1ConfigDialog(void* owner, char* options, int mode) {
  const char* path = std::getenv("QH_UNQH1_RECORD");
  if (!path) return -1;
  if (std::FILE* file = std::fopen(path, "wb")) {
    std::fprintf(file, "owner=%llu options=%llu mode=%d\n",
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(owner)),
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(options)), mode);
    std::fclose(file);
  }
  return -1;
}
