#include "command_line.h"

namespace qhpack {
namespace {

// Windows paths get '\\' throughout (0x2F is never the second byte of a CP932 character).
// Host paths on POSIX reach the file system as they were typed.
std::string WithBackslashes(std::string path) {
#if defined(_WIN32)
  for (char& c : path)
    if (c == '/') c = '\\';
#endif
  return path;
}

}  // namespace

bool ParsePackCommand(const std::vector<std::string>& arguments, PackCommand& command) {
  command = PackCommand{};
  // Argument 0 is the program.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.empty()) continue;
    if (argument[0] != '-') {
      if (command.archive.empty()) command.archive = WithBackslashes(argument);
      else command.paths.push_back(WithBackslashes(argument));
      continue;
    }
    const char option = argument.size() > 1 ? argument[1] : '\0';
    const std::string value = argument.size() > 2 ? argument.substr(2) : std::string();
    if (option == 'p') {
      command.password = value;
      command.askPassword = value.empty();
    } else if (option == 's' && !value.empty()) {
      command.stubPath = WithBackslashes(value);
    } else if (option == 'j') {
      command.japanese = true;
    } else {
      command.illegalOption = argument;
      return false;
    }
  }
  return true;
}

}  // namespace qhpack
