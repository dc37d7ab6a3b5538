// One run of the qhpack tool: parse, gather, pack. Returns the exit code: 0 when the
// archive was written, 1 for a usage error, 2 when nothing was written (a failure, or
// nothing could be packed; an existing file of that name is then kept), 3 when the archive
// was written but some inputs were left out (each named in a message).
#pragma once

#include <string>
#include <vector>

namespace qhpack {

int RunPack(const std::vector<std::string>& arguments);

}  // namespace qhpack
