// Gathering the entries named on the command line: names, sizes and times only; the
// bytes are read later, block by block, while the archive is packed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "qhpack/tool/messages.h"
#include "qhpack/tool/notices.h"
#include "qhpack/writer.h"

namespace qhpack {

struct InputProblem {
  enum Kind { kSkipped, kNotice, kFatal };
  Kind kind = kNotice;
  std::string text;  // a complete message
};

struct CollectedInputs {
  std::vector<EntryInfo> entries;  // what to store, in order
  std::vector<std::string> paths;  // the file of each entry (same index)
  LossNotices losses;              // what the archive will not keep of them
  std::size_t skipped = 0;         // inputs left out, each reported as kSkipped
};

// Walks every path of `paths` (and every folder inside a folder named there, in name
// order). Stored names come from the path as given, then the names inside it; times are
// the files' modification times (clamped to what 32 bits can hold). Only regular files are
// taken: FIFOs, sockets and devices are reported and left out without being opened, as are
// dangling links, names with no CP932 form, files that cannot be opened, links to folders
// met inside a folder (a loop would never end) and second files under a stored name. A
// folder link named on the command line is followed. `archivePath` (the archive being
// written) is left out. Sizes are added up as they are met: false, after a kFatal report,
// when the total passes what the format can hold.
bool CollectInputs(const std::vector<std::string>& paths, const std::string& archivePath, const PackTexts& texts,
                   CollectedInputs& inputs, const std::function<void(const InputProblem&)>& report);

// Why a file that was listed cannot be read now, as a message (cannotRead, changed, ...).
// Reads exactly `size` bytes of `path` into `buffer`; false, with `problem` set, when the
// file is gone, is no longer a regular file, cannot be read, or holds another size now.
bool ReadListedFile(const std::string& path, std::uint8_t* buffer, std::size_t size, const PackTexts& texts,
                    std::string& problem);

}  // namespace qhpack
