// Paths as the front end joins and splits them: host paths (folders, the archive's path;
// see platform/host_path.h) and stored names (CP932, where a separator is a single-byte
// '\' or '/' and the second byte of a double-byte character is never one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qhdec {

// For every byte of a stored name, whether it is a separator.
std::vector<bool> SeparatorMap(std::string_view text);

// The host folder made ready for joining with a name: the system's separator is appended
// unless the text is empty or already ends in a separator.
std::string WithTrailingSeparator(std::string_view folder);

// The path up to and including its last separator; empty when it has none.
std::string FolderPart(std::string_view path);

// The length of the part of a host path that names a root and never has to be created:
// on Windows a drive ("C:" and the separator after it), the "\\server\share\" of a network path,
// or a leading separator. 0 for a relative path.
std::size_t RootLength(std::string_view path);

// The host path, relative to the output folder, under which an entry is written or
// compared: the stored name converted component by component (platform's
// HostPathFromCp932). False when the name is unsafe on this system (IsUnsafeEntryName) or,
// on POSIX, when a component that does not convert keeps raw bytes holding a '/', which
// would make it another path.
bool EntryHostPath(std::string_view cp932Name, std::string& relative);

// True when an entry name, joined to the output folder, could address anything other
// than a file inside that folder. Windows: an absolute name (leading separator, drive and
// colon), a ".." component (or one of dots only, which Windows may take for it), a
// component that holds ':' (a stream), or one that names a device (CON, PRN, AUX, NUL,
// COM1-9, LPT1-9, with or without extension). Linux, where "aux.c" and "12:30.txt" are
// ordinary names: an empty name, a leading separator or a ".." component.
bool IsUnsafeEntryName(std::string_view name);

}  // namespace qhdec
