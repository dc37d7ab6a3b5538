#include "platform/text.h"

namespace platform {

// Windows programs run in the ANSI code page, which is the programs' own text.
std::string LocaleToCp932(std::string_view text) { return std::string(text); }
std::string Cp932ToLocale(std::string_view text) { return std::string(text); }
std::string Cp932ToLocaleLenient(std::string_view text) { return std::string(text); }
std::string NativePath(std::string_view cp932Path) { return std::string(cp932Path); }
std::string InternalPath(std::string_view nativePath) { return std::string(nativePath); }

}  // namespace platform
