// Japanese texts: this file is compiled to code page 932.
#include "unqh1set/launcher.h"

namespace unqh1set {

const char* const kMissingDllText = "Unqh1.dllがないようです";
const char* const kOldDllText = "Unqh1.dll が 0.02 Build 14 以前のようです";
const char* const kCaption = "Unqh1set - Unqh1.dll settings";

}  // namespace unqh1set
