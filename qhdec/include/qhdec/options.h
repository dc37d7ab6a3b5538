// The command line of qhdec: options in any position, archives in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "qhdec/console.h"
#include "qhdec/console_callback.h"
#include "qhdec/run.h"

namespace qhdec {

struct RunOptions {
  std::optional<std::string> outputFolder;  // none chosen: each archive's own folder
  std::int32_t mode = kModeExtract;
  bool quiet = false;                 // -q
  bool json = false;                  // --json (with -l)
  std::vector<std::string> includes;  // --include=PATTERN, as typed; none: every entry
  bool passwordRefused = false;  // -p held characters without a CP932 form (already said)
};

// What one argument that begins with '-' asks for. Recognising has no side effects, so
// the program can look ahead (for -q and --json, which silence the banner) before the
// options are applied in command-line order.
enum class OptionKind {
  kIllegal,
  kFolder,     // -d, -dFOLDER
  kPassword,   // -pPASS
  kAllYes,     // -y...
  kTest,       // -t...
  kList,       // -l...
  kJapanese,   // -j...
  kQuiet,      // -q...
  kHelp,       // --help
  kVersion,    // --version
  kJson,       // --json
  kInclude,    // --include=PATTERN
};
OptionKind RecognizeOption(const std::string& argument);

// Applies one argument that begins with '-'. Only the character after the '-' decides
// (-yes is -y; -dy names the folder y); the long options are spelt out in full. False for
// an illegal option. A bare -d asks for the folder on the console. --help and --version
// are recognised but act in the program's entry.
bool ParseOption(RunOptions& options, ConsoleCallback& callback, Console& console, const std::string& argument);

// Asks for the output folder; true when the answer is empty.
bool AskFolder(Console& console, std::string& folder);

// A -d folder as the user means it: on POSIX a leading "~" alone or "~/" stands for the
// home folder ($HOME), as a shell would expand it. Anything else is returned unchanged,
// and so is everything on Windows.
std::string ExpandHomeFolder(const std::string& folder);

}  // namespace qhdec
