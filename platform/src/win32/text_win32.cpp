#include "platform/text.h"

#include <windows.h>

namespace platform {

// Windows programs run in the ANSI code page, which is CP932: host text and the programs'
// own text are the same bytes, and names keep their '\' separators.
bool Cp932ToHost(std::string_view cp932, std::string& host) {
  host.assign(cp932);
  return true;
}
bool HostToCp932(std::string_view host, std::string& cp932) {
  cp932.assign(host);
  return true;
}
std::string Cp932ToHostLenient(std::string_view cp932) { return std::string(cp932); }
std::string HostPathFromCp932(std::string_view cp932Path) { return std::string(cp932Path); }
bool Cp932PathFromHost(std::string_view hostPath, std::string& cp932Path) {
  cp932Path.assign(hostPath);
  return true;
}
const char* HostMessage(const char* cp932Text) { return cp932Text; }
std::string ShownText(std::string_view hostText) { return std::string(hostText); }
std::string ShownStoredName(std::string_view cp932Name) { return std::string(cp932Name); }

// The one conversion that is no identity here: text defined as UTF-8 whatever the code page.
bool Cp932ToUtf8(std::string_view cp932, std::string& utf8) {
  utf8.clear();
  if (cp932.empty()) return true;
  // Through UTF-16; MB_ERR_INVALID_CHARS makes an invalid or cut-off sequence a failure
  // instead of a replacement character that would hide it.
  const int length = static_cast<int>(cp932.size());
  const int wide = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, cp932.data(), length, nullptr, 0);
  if (wide <= 0) return false;
  std::wstring text(static_cast<std::size_t>(wide), L'\0');
  if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, cp932.data(), length, text.data(), wide) != wide) return false;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  utf8.assign(static_cast<std::size_t>(bytes), '\0');
  return WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, utf8.data(), bytes, nullptr, nullptr) == bytes;
}

}  // namespace platform
