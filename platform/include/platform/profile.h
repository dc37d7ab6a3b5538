// Sections of profile (.ini) files. Section names are compared without regard to case.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Reads every line of the section ("name=value" texts) in file order; a missing file or
// section gives no lines. The first read uses a buffer of `initialCapacity` bytes; a
// section that does not fit is read again with a larger buffer, so nothing is ever cut.
bool ReadProfileSection(const std::string& file, const std::string& section, std::size_t initialCapacity,
                        std::vector<std::string>& lines);

// Replaces the whole section with `lines`, in order.
bool WriteProfileSection(const std::string& file, const std::string& section, const std::vector<std::string>& lines);

// Makes the system write its cached copy of the file to disk.
void FlushProfileCache(const std::string& file);

}  // namespace platform
