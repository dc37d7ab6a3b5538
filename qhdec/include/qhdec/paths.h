// Path texts (CP932) as the front end joins and splits them.
//
// A separator is a single-byte '\' or '/': the second byte of a double-byte character
// may be 0x5C or 0x2F and then is part of that character, never a separator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qhdec {

// For every byte of `text`, whether it is a separator.
std::vector<bool> SeparatorMap(std::string_view text);

// The folder text made ready for joining with a name: a '\' is appended unless the text is
// empty or already ends in a separator.
std::string WithTrailingSeparator(std::string_view folder);

// The path up to and including its last separator; empty when it has none.
std::string FolderPart(std::string_view path);

// The length of the part of `path` that names a root and never has to be created:
// a drive ("C:" and the separator after it), the "\\server\share\" of a network path,
// or a leading separator. 0 for a relative path.
std::size_t RootLength(std::string_view path);

// A stored name as the console shows it: on POSIX with '/' between folders (a 0x5C
// inside a double-byte character stays) and control characters as \xHH; on Windows
// unchanged.
std::string ShownName(std::string_view cp932Name);

// True when an entry name, joined to the output folder, could address anything other
// than a file inside that folder. Windows: an absolute name (leading separator, drive and
// colon), a ".." component (or one of dots only, which Windows may take for it), a
// component that holds ':' (a stream), or one that names a device (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, with or without extension). Linux, where "aux.c" and "12:30.txt" are
// ordinary names: an empty name, a leading separator or a ".." component.
bool IsUnsafeEntryName(std::string_view name);

}  // namespace qhdec
