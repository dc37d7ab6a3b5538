#include "qhdec/program.h"

#include <new>

#include "engine/archive.h"
#include "engine/archive_check.h"
#include "engine/language.h"
#include "engine/messages.h"
#include "platform/text.h"
#include "qhdec/console_callback.h"
#include "qhdec/json_listing.h"
#include "qhdec/listing.h"
#include "qhdec/name_pattern.h"
#include "qhdec/options.h"
#include "qhdec/paths.h"
#include "qhdec/run.h"
#include "qhdec/texts.h"
#include "qhkit/version.h"

namespace qhdec {
namespace {

bool IsOption(const std::string& argument) { return !argument.empty() && argument[0] == '-'; }

void ShowUsage(Console& console) {
  console.Out(platform::HostMessage(kUsageLine));
  console.Out("\n");
  console.Out(Localized(Text::kExamples));
  console.Out("\n");
}

void ShowHelp(Console& console) {
  ShowUsage(console);
  console.Out(kHelpMore);
}

const char* FolderOrNull(const RunOptions& options) {
  return options.outputFolder ? options.outputFolder->c_str() : nullptr;
}

// What the options ask of the console before the option pass applies them: -q and
// --json leave out the banner, and so do --help and --version. Only the options before
// the first illegal one count, as the option pass looks no further.
struct Outlook {
  bool banner = true;
};

Outlook LookAhead(const std::vector<std::string>& arguments) {
  Outlook outlook;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (!IsOption(arguments[i])) continue;
    switch (RecognizeOption(arguments[i])) {
      case OptionKind::kIllegal:
        return outlook;
      case OptionKind::kQuiet:
      case OptionKind::kJson:
      case OptionKind::kHelp:
      case OptionKind::kVersion:
        outlook.banner = false;
        break;
      default:
        break;
    }
  }
  return outlook;
}

void SetUpCallback(const RunOptions& options, ConsoleCallback& callback, Console& console) {
  callback.lineOutput = !console.OutputIsTerminal();
  // A listing is what was asked for: -q leaves its lines in.
  callback.quiet = options.quiet && options.mode != kModeList;
  callback.dialogueOnErr = options.json;
}

int SelfExtract(const std::vector<std::string>& arguments, const std::string& ownProgram, RunOptions& options,
                ConsoleCallback& callback, Console& console, const NameFilter& filter) {
  // A plain argument is the password; the last one counts.
  for (std::size_t i = 1; i < arguments.size(); ++i)
    if (!IsOption(arguments[i])) callback.password = arguments[i];
  std::int32_t result;
  RunReport report;
  {
    engine::ArchiveExtractor extractor(&callback, FolderOrNull(options));
    result = Run(extractor, ownProgram, &options.mode, filter, &report);
    console.Err("hit [enter] key");
    console.WaitForKey();
  }
  if (result != 0 || report.skipped > 0) return kExitArchiveFailed;
  return report.differed ? kExitDifferences : kExitOk;
}

// One archive of an ordinary run. False when it failed (or entries were skipped).
bool RunOne(const std::string& archive, RunOptions& options, ConsoleCallback& callback, const NameFilter& filter,
            JsonListing* json, bool& differed) {
  engine::ArchiveExtractor extractor(&callback, FolderOrNull(options));
  if (options.mode == kModeList) {
    if (extractor.Open(archive) != 0) return false;
    if (json != nullptr) {
      json->Archive(archive, *extractor.directory(), extractor.dataSize(), filter);
      return true;
    }
    return ListDirectory(*extractor.directory(), filter) == 0;
  }
  RunReport report;
  const std::int32_t result = Run(extractor, archive, &options.mode, filter, &report);
  if (report.differed) differed = true;
  return result == 0 && report.skipped == 0;
}

}  // namespace

int ReportOutOfMemory(Console& console) {
  const std::int32_t messageCode = engine::code::kNoMemory;
  console.Out(platform::Format("Message(%d):\n", messageCode) +
              platform::Format(engine::EngineText(messageCode), "?") + "\n");
  console.Flush();
  return kExitArchiveFailed;
}

int ProgramMain(const std::vector<std::string>& arguments, const std::string& ownProgram, Console& console) {
  engine::Language = engine::kEnglish;  // until a -j says otherwise
  if (LookAhead(arguments).banner) {
    console.Out(platform::HostMessage(kBanner));
    console.Out("\n");
  }

  RunOptions options;
  ConsoleCallback callback(console);
  std::vector<std::string> archives;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (!IsOption(argument)) {
      archives.push_back(argument);
      continue;
    }
    // --help and --version answer at once; nothing behind them is looked at.
    const OptionKind kind = RecognizeOption(argument);
    if (kind == OptionKind::kHelp) {
      ShowHelp(console);
      console.Flush();
      return kExitOk;
    }
    if (kind == OptionKind::kVersion) {
      console.Out("qhdec " QHKIT_VERSION "\n");
      console.Flush();
      return kExitOk;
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
  if (options.json && options.mode != kModeList) {
    console.Out("--json lists: it needs -l.\n\n");
    ShowUsage(console);
    console.Flush();
    return kExitUsage;
  }
  // The folder is joined with entry names: it ends in a separator ('/' counts on the
  // command line too, and a double-byte character's second byte never does).
  if (options.outputFolder) options.outputFolder = WithTrailingSeparator(*options.outputFolder);
  SetUpCallback(options, callback, console);
  // Patterns are host text; the names they are matched against are CP932.
  std::vector<std::string> patterns;
  for (const std::string& pattern : options.includes) {
    std::string cp932;
    if (!platform::HostToCp932(pattern, cp932)) {
      console.Out("--include=" + pattern + ": the pattern has characters that no stored name can hold (code page 932).\n\n");
      ShowUsage(console);
      console.Flush();
      return kExitUsage;
    }
    patterns.push_back(std::move(cp932));
  }
  const NameFilter filter(std::move(patterns));

  if (!ownProgram.empty() && engine::HasSelfExtractTrailer(ownProgram))
    return SelfExtract(arguments, ownProgram, options, callback, console, filter);

  if (archives.empty()) {
    ShowUsage(console);
    console.Flush();
    return kExitUsage;
  }

  JsonListing json(console);
  if (options.json) json.Begin();
  bool anyFailed = false;
  bool differed = false;
  for (const std::string& archive : archives) {
    bool ok;
    try {
      ok = RunOne(archive, options, callback, filter, options.json ? &json : nullptr, differed);
    } catch (const std::bad_alloc&) {
      // Whatever the archive held is freed on the way out; the next archive still runs.
      const std::int32_t messageCode = engine::code::kNoMemory;
      const std::string text = platform::Format(engine::EngineText(messageCode), "?");
      callback.Message(text.c_str(), &messageCode);
      ok = false;
    }
    if (!ok) anyFailed = true;
  }
  if (options.json) json.End();
  console.Flush();
  if (anyFailed) return kExitArchiveFailed;
  return differed ? kExitDifferences : kExitOk;
}

}  // namespace qhdec
