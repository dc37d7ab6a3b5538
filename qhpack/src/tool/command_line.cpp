/*
 * Turns the argument list into a PackCommand. The first argument not starting with '-' names the
 * archive and every later one an input path. Options are read as they come, so a later -p or level
 * replaces an earlier one. Parsing stops at the first unknown option, which is kept for the
 * message.
 */
#include "qhpack/tool/command_line.h"

namespace qhpack {
namespace {

// "N" of --threads=N: 1 ... 64.
bool ParseThreads(const std::string& text, int& threads) {
  // At most two characters, all of them 0-9, so '08' gives 8 while '064', '+8' and '0' are
  // refused.
  if (text.empty() || text.size() > 2) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 64) return false;
  threads = value;
  return true;
}

}  // namespace

bool ParsePackCommand(const std::vector<std::string>& arguments, PackCommand& command) {
  command = PackCommand{};
  const std::string threadsOption = "--threads=";
  // Argument 0 is the program.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Empty arguments are ignored rather than taken as a path.
    if (argument.empty()) continue;
    if (argument[0] != '-') {
      if (command.archive.empty()) command.archive = argument;
      else command.paths.push_back(argument);
      continue;
    }
    if (argument.size() > 1 && argument[1] == '-') {
      if (argument == "--help") {
        command.help = true;
      } else if (argument == "--version") {
        command.version = true;
      } else if (argument.compare(0, threadsOption.size(), threadsOption) == 0 &&
                 ParseThreads(argument.substr(threadsOption.size()), command.threads)) {
      } else {
        command.illegalOption = argument;
        return false;
      }
      continue;
    }
    // Short options carry their value glued on, so '-pPASS' gives option 'p' and value 'PASS'. A
    // lone '-' has option '\0' and is refused.
    const char option = argument.size() > 1 ? argument[1] : '\0';
    const std::string value = argument.size() > 2 ? argument.substr(2) : std::string();
    if (option == 'p') {
      command.password = value;
      // A bare -p leaves the password empty and asks for it on the console instead.
      command.askPassword = value.empty();
    } else if (option == 's' && !value.empty()) {
      command.stubPath = value;
    } else if (option == 'j') {
      command.japanese = true;
    } else if ((option == 'q' || option == 'f') && value.empty()) {
      (option == 'q' ? command.quiet : command.force) = true;
    } else if (option >= '1' && option <= '9' && value.empty()) {
      command.level = option - '0';
    } else {
      command.illegalOption = argument;
      return false;
    }
  }
  return true;
}

}  // namespace qhpack
