// File operations beyond the C library: exclusive in-place rewriting and the system's
// search for a file along its standard search path.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// Opens an existing file for reading and writing ("r+b"), not shared with other openers
// where the system supports that. Null when the file does not exist or cannot be opened.
std::FILE* OpenExistingExclusive(const std::string& path);

// Cuts an open file to `size` bytes (flushes the stream first).
bool TruncateOpenFile(std::FILE* file, std::int64_t size);

// Flushes the stream and asks the system to write the file's data to disk.
bool FlushToDisk(std::FILE* file);

// Searches for `name` as the system does for files: the folder of the running program,
// the current folder, the system folders, then the folders of PATH. Returns the full
// path, or an empty text when the file is not found or its path has `capacity` or more
// bytes (the terminating zero of a fixed buffer of that size must fit).
std::string SearchFile(const std::string& name, std::size_t capacity);

}  // namespace platform
