// Text at the edges of the programs.
//
// Inside every program text is code page 932 (Shift-JIS) bytes, as the archive format and
// the archiver-DLL interfaces define it. On Windows that is the ANSI code page, so these
// functions pass text through unchanged. On POSIX they convert between CP932 and the
// locale's charset; text that does not convert passes as its raw bytes, so no byte string
// is ever unreachable.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace platform {

// True for a byte that starts a double-byte character: 0x80-0x9F and 0xE0-0xEF.
// Its follower may be 0x5C ('\\') or 0x2F ('/'), which then is no separator.
constexpr bool IsLeadByte(unsigned char c) {
  return (c >> 4) == 0x8 || (c >> 4) == 0x9 || (c >> 4) == 0xE;
}

// Locale charset -> CP932 (arguments, typed lines, names read from disk).
// Returns the input unchanged when any part of it does not convert.
std::string LocaleToCp932(std::string_view text);

// CP932 -> locale charset for file names: all or nothing, so that the raw bytes of a
// name that is not valid CP932 still reach the same file every time.
std::string Cp932ToLocale(std::string_view text);

// CP932 -> locale charset for the console: what does not convert passes byte by byte
// and the rest of the text is still converted.
std::string Cp932ToLocaleLenient(std::string_view text);

// The name of a CP932 path as the file system wants it. POSIX: single-byte '\' become
// '/', then the charset is converted. Windows: unchanged.
std::string NativePath(std::string_view cp932Path);

// The inverse of NativePath for names that come from the system (own program path,
// directory listings). POSIX: charset converted, '/' become '\'. Windows: unchanged.
std::string InternalPath(std::string_view nativePath);

// printf into a std::string: no fixed buffer, nothing is ever cut.
std::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string FormatV(const char* format, std::va_list args);

}  // namespace platform
