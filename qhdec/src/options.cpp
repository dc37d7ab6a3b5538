#include "qhdec/options.h"

#include <cstdlib>

#include "engine/language.h"
#include "platform/text.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

// A typed folder may be as long as any path the system takes.
constexpr std::size_t kFolderCapacity = 32768;

constexpr char kIncludePrefix[] = "--include=";

}  // namespace

OptionKind RecognizeOption(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '-') return OptionKind::kIllegal;
  if (argument[1] == '-') {
    // Long options are new: each is illegal in the one-letter grammar (the second
    // character is no letter), so no command line that worked before changes meaning.
    if (argument == "--help") return OptionKind::kHelp;
    if (argument == "--version") return OptionKind::kVersion;
    if (argument == "--json") return OptionKind::kJson;
    if (argument.rfind(kIncludePrefix, 0) == 0 && argument.size() > sizeof kIncludePrefix - 1)
      return OptionKind::kInclude;
    return OptionKind::kIllegal;
  }
  switch (argument[1]) {
    case 'd':
      return OptionKind::kFolder;
    case 'p':
      return argument.size() == 2 ? OptionKind::kIllegal : OptionKind::kPassword;
    case 'y':
      return OptionKind::kAllYes;
    case 't':
      return OptionKind::kTest;
    case 'l':
      return OptionKind::kList;
    case 'j':
      return OptionKind::kJapanese;
    case 'q':
      return OptionKind::kQuiet;
    default:
      return OptionKind::kIllegal;
  }
}

bool AskFolder(Console& console, std::string& folder) {
  ReadLine(console, folder, kFolderCapacity, Localized(Text::kFolderPrompt));
  return folder.empty();
}

std::string ExpandHomeFolder(const std::string& folder) {
#if defined(_WIN32)
  return folder;
#else
  if (folder.empty() || folder[0] != '~' || (folder.size() > 1 && folder[1] != '/')) return folder;
  const char* home = std::getenv("HOME");
  // Without a home folder the text stays as typed: a folder named "~" is what was asked.
  if (home == nullptr || *home == '\0') return folder;
  std::string expanded(home);
  if (folder.size() > 1) {
    while (expanded.size() > 1 && expanded.back() == '/') expanded.pop_back();
    expanded += folder.substr(1);
  }
  return expanded;
#endif
}

bool ParseOption(RunOptions& options, ConsoleCallback& callback, Console& console, const std::string& argument) {
  switch (RecognizeOption(argument)) {
    case OptionKind::kIllegal:
      return false;
    case OptionKind::kFolder:
      if (argument.size() == 2) {
        console.Out("DirNameInput:\n");
        std::string folder;
        if (AskFolder(console, folder)) options.outputFolder.reset();
        else options.outputFolder = ExpandHomeFolder(folder);
      } else {
        options.outputFolder = ExpandHomeFolder(argument.substr(2));
      }
      return true;
    case OptionKind::kPassword: {
      // The archive keeps its password as CP932 bytes; the argument is host text.
      std::string password;
      if (!platform::HostToCp932(argument.substr(2), password)) {
        console.Out(PasswordNotConvertedText());
        options.passwordRefused = true;
        return true;
      }
      callback.password = password;
    }
      return true;
    case OptionKind::kAllYes:
      callback.allYes = true;
      return true;
    case OptionKind::kTest:
      options.mode = kModeTest;
      return true;
    case OptionKind::kList:
      options.mode = kModeList;
      return true;
    case OptionKind::kJapanese:
      engine::Language = engine::kJapanese;
      return true;
    case OptionKind::kQuiet:
      options.quiet = true;
      return true;
    case OptionKind::kJson:
      options.json = true;
      return true;
    case OptionKind::kInclude:
      options.includes.push_back(argument.substr(sizeof kIncludePrefix - 1));
      return true;
    case OptionKind::kHelp:
    case OptionKind::kVersion:
      return true;
  }
  return false;
}

}  // namespace qhdec
