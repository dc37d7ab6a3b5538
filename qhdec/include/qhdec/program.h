// The qhdec program: banner, options, and one run per archive argument.
#pragma once

#include <string>
#include <vector>

#include "qhdec/console.h"

namespace qhdec {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitArchiveFailed = 2;   // also when entries were skipped as unsafe
inline constexpr int kExitDifferences = 3;     // a comparison found differences, nothing failed

// `arguments` are the command-line arguments, argument 0 first. `ownProgram` is the
// program's own file: when it carries an archive behind a self-extracting trailer, the
// program extracts that archive. 0 when every archive went through without an error, a
// refusal or a stop; 1 after the usage text; 2 when any archive failed or an entry was
// skipped; 3 when a comparison found differences and nothing failed.
int ProgramMain(const std::vector<std::string>& arguments, const std::string& ownProgram, Console& console);

// The last line of defence when memory runs out where no soft check stood: message 2026
// through the console. Returns the exit code.
int ReportOutOfMemory(Console& console);

}  // namespace qhdec
