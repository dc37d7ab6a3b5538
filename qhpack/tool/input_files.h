// Gathering the entries named on the command line from disk.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "messages.h"
#include "qhpack/writer.h"

namespace qhpack {

struct InputProblem {
  bool fatal = false;  // the archive must not be written
  std::string text;    // a complete message, host text
};

// Reads every file named in `paths` (host paths), and every file inside every
// folder named there, recursively, in name order. Stored names come from StoredName of the
// path as given, then the names inside it; times are the files' modification times
// (clamped to what 32 bits can hold). Links to folders met inside a folder are skipped (a
// loop would never end); a folder link named on the command line is followed. `skipPath`
// (the archive being written) is left out. Every problem goes to `report`; the result is
// false when one was fatal (a path that does not exist, a file that cannot be read, data
// too large), and then `entries` is incomplete.
bool CollectEntries(const std::vector<std::string>& paths, const std::string& skipPath, const PackTexts& texts,
                    std::vector<Entry>& entries, const std::function<void(const InputProblem&)>& report);

}  // namespace qhpack
