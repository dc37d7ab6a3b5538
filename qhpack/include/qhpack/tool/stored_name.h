// Turning a path given on the command line into the name stored in the archive.
#pragma once

#include <string>
#include <vector>

namespace qhpack {

// Splits a CP932 path at '\' and '/' separators; a '\' that is the second byte of a
// double-byte character is part of the name.
std::vector<std::string> SplitPath(const std::string& path);

// True when the CP932 name holds a separator of its own (outside double-byte characters).
bool HasSeparator(const std::string& name);

// The stored form of a path: relative, '\' separated, with a drive ("C:"), leading
// separators and "." parts removed, "x\.." pairs resolved, and ".." parts that would climb
// above the start dropped, so that no stored name can point outside the folder a reader
// extracts into. Empty when nothing is left (".", "\", "C:\").
std::string StoredName(const std::string& path);

// The host path with "." parts and doubled separators removed and "x\.." pairs resolved,
// for telling whether two spellings name the same file; leading ".." parts, a drive and a
// leading separator are kept.
std::string LexicalPath(const std::string& path);

}  // namespace qhpack
