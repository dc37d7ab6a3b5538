// The qhdec program: banner, options, and one run per archive argument.
#pragma once

#include <string>
#include <vector>

#include "qhdec/console.h"

namespace qhdec {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitArchiveFailed = 2;

// `arguments` are the CP932 command-line arguments, argument 0 first. `ownProgram` is the
// program's own file: when it carries an archive behind a self-extracting trailer, the
// program extracts that archive. 0 when every archive went through without an error, a
// refusal or a stop; 1 after the usage text; 2 when any archive failed.
int ProgramMain(const std::vector<std::string>& arguments, const std::string& ownProgram, Console& console);

}  // namespace qhdec
