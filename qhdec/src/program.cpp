#include "qhdec/program.h"

#include "engine/archive.h"
#include "engine/archive_check.h"
#include "engine/language.h"
#include "platform/text.h"
#include "qhdec/console_callback.h"
#include "qhdec/listing.h"
#include "qhdec/options.h"
#include "qhdec/paths.h"
#include "qhdec/run.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

bool IsOption(const std::string& argument) { return !argument.empty() && argument[0] == '-'; }

void ShowUsage(Console& console) {
  console.Out(platform::HostMessage(kUsageLine));
  console.Out("\n");
  console.Out(Localized(Text::kExamples));
  console.Out("\n");
}

const char* FolderOrNull(const RunOptions& options) {
  return options.outputFolder ? options.outputFolder->c_str() : nullptr;
}

int SelfExtract(const std::vector<std::string>& arguments, const std::string& ownProgram, RunOptions& options,
                ConsoleCallback& callback, Console& console) {
  // A plain argument is the password; the last one counts.
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (!IsOption(arguments[i])) callback.password = arguments[i];
  std::int32_t result;
  {
    engine::ArchiveExtractor extractor(&callback, FolderOrNull(options));
    result = Run(extractor, ownProgram, &options.mode);
    console.Err("hit [enter] key");
    console.WaitForKey();
  }
  return result == 0 ? kExitOk : kExitArchiveFailed;
}

}  // namespace

int ProgramMain(const std::vector<std::string>& arguments, const std::string& ownProgram, Console& console) {
  engine::Language = engine::kEnglish;  // until a -j says otherwise
  console.Out(platform::HostMessage(kBanner));
  console.Out("\n");

  RunOptions options;
  ConsoleCallback callback(console);
  std::vector<std::string> archives;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!IsOption(argument)) {
      archives.push_back(argument);
      continue;
    }
    if (!ParseOption(options, callback, console, argument)) {
      console.Out(platform::Format("Illegal Option!! : %s\n\n", argument.c_str()));
      ShowUsage(console);
      console.Flush();
      return kExitUsage;
    }
  }
  if (options.passwordRefused) {
    console.Flush();
    return kExitUsage;
  }
  // The folder is joined with entry names: it ends in a separator ('/' counts on the
  // command line too, and a double-byte character's second byte never does).
  if (options.outputFolder) options.outputFolder = WithTrailingSeparator(*options.outputFolder);

  if (!ownProgram.empty() && engine::HasSelfExtractTrailer(ownProgram))
    return SelfExtract(arguments, ownProgram, options, callback, console);

  if (archives.empty()) {
    ShowUsage(console);
    console.Flush();
    return kExitUsage;
  }

  bool anyFailed = false;
  for (const std::string& archive : archives) {
    engine::ArchiveExtractor extractor(&callback, FolderOrNull(options));
    std::int32_t result;
    if (options.mode == kModeList) {
      result = extractor.Open(archive);
      if (result == 0) result = ListDirectory(*extractor.directory());
    } else {
      result = Run(extractor, archive, &options.mode);
    }
    if (result != 0) anyFailed = true;
  }
  console.Flush();
  return anyFailed ? kExitArchiveFailed : kExitOk;
}

}  // namespace qhdec
