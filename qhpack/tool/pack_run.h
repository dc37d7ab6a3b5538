// One run of the qhpack tool: parse, gather, write. Returns the exit code: 0 when the
// archive was written, 1 when the usage was shown, 2 when an error stopped the run (then no
// archive file was created or changed).
#pragma once

#include <string>
#include <vector>

namespace qhpack {

int RunPack(const std::vector<std::string>& arguments);

}  // namespace qhpack
