// One line per entry of an open archive: number, date, time, size and name.
#pragma once

#include <cstdint>

#include "engine/archive.h"
#include "qhdec/name_pattern.h"

namespace qhdec {

// Shows "n/count yyyy/mm/dd hh:mm:ss size name" for every entry through the directory's
// callback, for the entries that `filter` takes. 0 when every line was shown; -2 when
// ShowLine asked to stop.
std::int32_t ListDirectory(const engine::Directory& directory, const NameFilter& filter = {});

}  // namespace qhdec
