#include "qhdec/options.h"

#include "engine/language.h"
#include "platform/text.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

// A typed folder may be as long as any path the system takes.
constexpr std::size_t kFolderCapacity = 32768;

}  // namespace

bool AskFolder(Console& console, std::string& folder) {
  ReadLine(console, folder, kFolderCapacity, Localized(Text::kFolderPrompt));
  return folder.empty();
}

bool ParseOption(RunOptions& options, ConsoleCallback& callback, Console& console, const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  switch (argument[1]) {
    case 'd':
      if (argument.size() == 2) {
        console.Out("DirNameInput:\n");
        std::string folder;
        if (AskFolder(console, folder)) options.outputFolder.reset();
        else options.outputFolder = folder;
      } else {
        options.outputFolder = argument.substr(2);
      }
      return true;
    case 'p':
      if (argument.size() == 2) return false;
      {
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
    case 'y':
      callback.allYes = true;
      return true;
    case 't':
      options.mode = kModeTest;
      return true;
    case 'l':
      options.mode = kModeList;
      return true;
    case 'j':
      engine::Language = engine::kJapanese;
      return true;
    default:
      return false;
  }
}

}  // namespace qhdec
