// The file an archive is written to: replaced only when it already is a qh1 archive.
#pragma once

#include <string>

namespace qhpack {

// True when the file `path` holds a qh1 archive: the magic at its start, or at the place
// a self-extracting program's trailer points to.
bool IsQh1Archive(const std::string& path);

}  // namespace qhpack
