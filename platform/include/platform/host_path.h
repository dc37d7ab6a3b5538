// Host paths as the system spells them: arguments, folders, names read from the disk.
// POSIX: '/' is the only separator and every other byte belongs to a name (a UTF-8 byte
// that would be a CP932 lead byte has no meaning here). Windows: '\' and '/' outside
// double-byte characters (the CP932 scanner), with drive and UNC roots.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::hostpath {

// The separator this system writes between components.
#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// True when the byte at `i` is a separator (on Windows: not the second byte of a
// double-byte character).
bool IsSeparator(std::string_view path, std::size_t i);

// The folder made ready for appending a name: a separator is added unless the folder is
// empty or already ends in one.
std::string WithTrailingSeparator(std::string_view folder);

// The path up to and including its last separator; empty when it has none.
std::string FolderPart(std::string_view path);

// `relative` inside `folder` (just `relative` when the folder is empty).
std::string Join(std::string_view folder, std::string_view relative);

// The length of the part of `path` that names a root and never has to be created: a
// leading separator; on Windows also a drive ("C:" and the separator after it) and the
// "\\server\share\" of a network path. 0 for a relative path.
std::size_t RootLength(std::string_view path);

// The components between separators, empty ones kept ("/a//b" -> {"", "a", "", "b"}).
std::vector<std::string_view> Components(std::string_view path);

}  // namespace platform::hostpath
