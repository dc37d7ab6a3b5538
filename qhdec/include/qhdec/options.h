// The command line of qhdec: options in any position, archives in order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "qhdec/console.h"
#include "qhdec/console_callback.h"
#include "qhdec/run.h"

namespace qhdec {

struct RunOptions {
  std::optional<std::string> outputFolder;  // none chosen: each archive's own folder
  std::int32_t mode = kModeExtract;
  bool passwordRefused = false;  // -p held characters without a CP932 form (already said)
};

// Applies one argument that begins with '-'. Only the character after the '-' decides
// (-yes is -y; -dy names the folder y); false for an illegal option. A bare -d asks for
// the folder on the console.
bool ParseOption(RunOptions& options, ConsoleCallback& callback, Console& console, const std::string& argument);

// Asks for the output folder; true when the answer is empty.
bool AskFolder(Console& console, std::string& folder);

}  // namespace qhdec
