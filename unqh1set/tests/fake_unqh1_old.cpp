// A stand-in for an old Unqh1.dll: it loads but has no dialog export.
#if defined(_WIN32)
#define QH_EXPORT extern "C" __declspec(dllexport)
#else
#define QH_EXPORT extern "C" __attribute__((visibility("default")))
#endif

QH_EXPORT int UnQh1GetVersion() { return 2; }
