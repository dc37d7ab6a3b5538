// Puts one decoded entry on disk under the output folder.
#pragma once

#include <cstdint>

#include "engine/archive.h"

namespace qhdec {

// Writes entry *index of the directory from `data` (its sizes[*index] bytes) to
// WithTrailingSeparator(folder) + name, creating the folders it needs (the output folder
// and its missing parents included) and giving it the entry's time stamp. An existing
// file is replaced only once all bytes are written. 0 when written (also when only the
// time stamp could not be set); kWriteSkipped when the name is unsafe (reported, nothing
// written; the run goes on); -1 after the failure was reported through the directory's
// callback.
inline constexpr std::int32_t kWriteSkipped = 1;
std::int32_t WriteEntry(const engine::Directory& directory, const std::string& folder, const std::int32_t* index,
                        const std::uint8_t* data);

// Creates every missing folder of `folderPart` (a path ending in its separator) below
// its root. False after message 2077 naming the folder that could not be made.
bool MakeFolders(const std::string& folderPart, engine::ExtractCallback& callback);

}  // namespace qhdec
