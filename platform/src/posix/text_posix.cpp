#include "platform/text.h"

#include "platform/cp932.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// The locale's charset. A program in the plain C locale (a CI runner, a cron job) still
// gets UTF-8 names and text: that is what modern systems store, and ASCII is a subset.
const std::string& LocaleCharset() {
  static const std::string charset = [] {
    std::setlocale(LC_CTYPE, "");
    std::string cs = nl_langinfo(CODESET);
    if (cs.empty() || cs == "ANSI_X3.4-1968" || cs == "ASCII" || cs == "US-ASCII") cs = "UTF-8";
    return cs;
  }();
  return charset;
}

// CP932 (not SHIFT_JIS): in SHIFT_JIS byte 0x5C is a yen sign, in CP932 it is '\'.
constexpr const char* kInternal = "CP932";

bool SameCharset() { return LocaleCharset() == kInternal; }

// Text of bytes below 0x80 reads the same in CP932 and in every locale charset in use
// (UTF-8, EUC-JP, the ISO 8859 family), so it needs no conversion: most names and
// every message line of the programs are such text.
bool IsAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

// One conversion descriptor per direction and thread, opened on first use: opening one
// costs more than converting a line, and a listing converts thousands of lines.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  // Back to the initial shift state, as a freshly opened descriptor.
  iconv_t Fresh() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    return cd_;
  }

 private:
  iconv_t cd_;
};

Converter& ToInternal() {
  thread_local Converter converter(kInternal, LocaleCharset().c_str());
  return converter;
}

Converter& ToLocale() {
  thread_local Converter converter(LocaleCharset().c_str(), kInternal);
  return converter;
}

Converter& ToUtf8() {
  thread_local Converter converter("UTF-8", kInternal);
  return converter;
}

// Converts all of `in`; false when any byte sequence does not convert.
bool ConvertStrict(Converter& converter, std::string_view in, std::string& out) {
  if (!converter.ok()) return false;
  iconv_t cd = converter.Fresh();
  out.clear();
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buffer[1024];
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) { ok = false; break; }
  }
  return ok;
}

}  // namespace

bool Cp932ToHost(std::string_view cp932, std::string& host) {
  if (SameCharset() || IsAscii(cp932)) {
    host.assign(cp932);
    return true;
  }
  return ConvertStrict(ToLocale(), cp932, host);
}

bool HostToCp932(std::string_view hostText, std::string& cp932) {
  if (SameCharset() || IsAscii(hostText)) {
    cp932.assign(hostText);
    return true;
  }
  return ConvertStrict(ToInternal(), hostText, cp932);
}

bool Cp932ToUtf8(std::string_view cp932, std::string& utf8) {
  if (IsAscii(cp932)) {
    utf8.assign(cp932);
    return true;
  }
  return ConvertStrict(ToUtf8(), cp932, utf8);
}

std::string Cp932ToHostLenient(std::string_view text) {
  if (SameCharset() || IsAscii(text)) return std::string(text);
  Converter& converter = ToLocale();
  if (!converter.ok()) return std::string(text);
  iconv_t cd = converter.Fresh();
  std::string out;
  char* src = const_cast<char*>(text.data());
  size_t srcLeft = text.size();
  char buffer[1024];
  while (srcLeft > 0) {
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, dst - buffer);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: show its first byte as it is and go on.
      out.push_back(*src);
      ++src;
      --srcLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

std::string HostPathFromCp932(std::string_view cp932Path) {
  std::string out;
  bool first = true;
  for (std::string_view part : cp932::Split(cp932Path)) {
    if (!first) out.push_back('/');
    first = false;
    std::string converted;
    // A component without a host form keeps its raw bytes: it still names one file, the
    // same every time, and never takes another component's place.
    if (Cp932ToHost(part, converted)) out += converted;
    else out.append(part);
  }
  return out;
}

bool Cp932PathFromHost(std::string_view hostPath, std::string& cp932Path) {
  if (!HostToCp932(hostPath, cp932Path)) return false;
  cp932::NormaliseSeparators(cp932Path);
  return true;
}

const char* HostMessage(const char* cp932Text) {
  if (cp932Text == nullptr || SameCharset() || IsAscii(cp932Text)) return cp932Text;
  // Converted once per text and kept: references into an unordered_map stay valid while
  // it grows, so the pointer handed out lives as long as the program.
  static std::mutex guard;
  static std::unordered_map<std::string, std::string> converted;
  std::lock_guard<std::mutex> lock(guard);
  auto found = converted.find(cp932Text);
  if (found == converted.end()) found = converted.emplace(cp932Text, Cp932ToHostLenient(cp932Text)).first;
  return found->second.c_str();
}

std::string ShownText(std::string_view hostText) {
  std::string out;
  out.reserve(hostText.size());
  for (char ch : hostText) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) out += Format("\\x%02X", c);
    else out.push_back(ch);
  }
  return out;
}

std::string ShownStoredName(std::string_view cp932Name) {
  std::string slashed(cp932Name);
  for (std::size_t i = 0; i < slashed.size(); i = cp932::Next(slashed, i))
    if (cp932::IsSeparator(slashed, i)) slashed[i] = '/';
  return ShownText(Cp932ToHostLenient(slashed));
}

}  // namespace platform
