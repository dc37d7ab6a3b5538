#include "platform/text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstring>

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

std::string ConvertOrRaw(Converter& converter, std::string_view in) {
  if (IsAscii(in)) return std::string(in);
  std::string out;
  if (ConvertStrict(converter, in, out)) return out;
  return std::string(in);
}

}  // namespace

std::string LocaleToCp932(std::string_view text) {
  if (SameCharset()) return std::string(text);
  return ConvertOrRaw(ToInternal(), text);
}

std::string Cp932ToLocale(std::string_view text) {
  if (SameCharset()) return std::string(text);
  return ConvertOrRaw(ToLocale(), text);
}

std::string Cp932ToLocaleLenient(std::string_view text) {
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

std::string NativePath(std::string_view cp932Path) {
  std::string slashed(cp932Path);
  for (size_t i = 0; i < slashed.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(slashed[i]);
    if (IsLeadByte(c)) {
      ++i;  // the second byte of a double-byte character is never a separator
    } else if (c == '\\') {
      slashed[i] = '/';
    }
  }
  return Cp932ToLocale(slashed);
}

std::string InternalPath(std::string_view nativePath) {
  std::string out = LocaleToCp932(nativePath);
  // 0x2F is never the second byte of a CP932 character, so every '/' is a separator.
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

}  // namespace platform
