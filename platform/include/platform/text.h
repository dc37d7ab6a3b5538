// Text at the edges of the programs.
//
// Inside the archive format and the archiver-DLL interfaces text is code page 932 bytes.
// Everything else is host text: on Windows the ANSI code page (CP932, so every conversion
// here is the identity), on POSIX the locale's charset (UTF-8 in the plain C locale). Host
// paths reach the file system byte for byte; only texts that the format or an interface
// defines as CP932 (stored names, passwords, message catalogues, the DLL interfaces' texts)
// are converted, and a conversion that cannot be exact says so instead of yielding another
// name.
#pragma once

#include <string>
#include <string_view>

// Format and FormatV, which most users of this header also call.
#include "platform/format.h"

namespace platform {

// CP932 -> host text, all or nothing: false (and `host` unspecified) when any byte
// sequence has no host form.
bool Cp932ToHost(std::string_view cp932, std::string& host);

// Host text -> CP932, all or nothing: false when any character has no CP932 form (or the
// text is not valid in the host charset).
bool HostToCp932(std::string_view host, std::string& cp932);

// CP932 -> UTF-8 on every system, whatever the host charset (for output that is UTF-8 by
// definition, such as the JSON listing), all or nothing: false (and `utf8` unspecified)
// when any byte sequence is no CP932 character.
bool Cp932ToUtf8(std::string_view cp932, std::string& utf8);

// CP932 -> host text for display: what does not convert passes byte by byte and the rest
// is still converted.
std::string Cp932ToHostLenient(std::string_view cp932);

// A path that an interface defines as CP932 (a DLL command line, a response file, the
// install record) as a host path. POSIX: single-byte '\' and '/' become '/', each component
// is converted strictly; a component that does not convert passes as its raw bytes, so
// such a name still reaches the same file every time. Windows: unchanged.
std::string HostPathFromCp932(std::string_view cp932Path);

// A host path as CP932 with '\' separators (POSIX: '/' -> '\'), all or nothing: false when
// a character has no CP932 form. Windows: unchanged, always true.
bool Cp932PathFromHost(std::string_view hostPath, std::string& cp932Path);

// A message catalogue text (CP932 in the source) in host text. The pointer stays valid for
// the whole program: each converted text is kept. Windows: the argument itself.
const char* HostMessage(const char* cp932Text);

// Host text made safe to show on a console line: POSIX shows every control character
// (below 0x20, and 0x7F) as \xHH, so a name cannot move the cursor or rewrite the line.
// Windows: unchanged.
std::string ShownText(std::string_view hostText);

// A name stored in an archive as a console line shows it: converted for display, '\' shown
// as '/' on POSIX, control characters escaped. Windows: unchanged.
std::string ShownStoredName(std::string_view cp932Name);

}  // namespace platform
