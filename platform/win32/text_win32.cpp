#include "platform/text.h"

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

}  // namespace platform
