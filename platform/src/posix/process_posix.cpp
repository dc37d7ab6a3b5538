/*
 * Spawns and waits for child programs with posix_spawn, rebuilding an argv from a command-line
 * string. Also supplies the command-line, sleep and platform queries for POSIX.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <vector>

#include "platform/process.h"

extern char** environ;

namespace platform {
namespace {

// The words of a command line after its program name (blanks separate, no quoting).
std::vector<std::string> ArgumentWords(const std::string& line) {
  size_t pos = 0;
  // Skips the program name: up to the closing quote when quoted, otherwise a run of bytes above
  // space. "\"my prog\" -a  b" yields "-a" and "b".
  if (!line.empty() && line[0] == '"') {
    pos = line.find('"', 1);
    pos = pos == std::string::npos ? line.size() : pos + 1;
  } else {
    while (pos < line.size() && static_cast<unsigned char>(line[pos]) > ' ') ++pos;
  }
  std::vector<std::string> words;
  std::string word;
  // The loop runs to pos == size inclusive so the last word is pushed.
  for (; pos <= line.size(); ++pos) {
    if (pos == line.size() || line[pos] == ' ' || line[pos] == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(line[pos]);
    }
  }
  return words;
}

}  // namespace

bool RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) {
  std::vector<std::string> args;
  args.push_back(applicationPath);
  for (const std::string& word : ArgumentWords(commandLine)) args.push_back(word);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so applicationPath must name the program file; it also
  // becomes argv[0].
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  // The child's exit status is not examined; true only means the child was spawned.
  while (waitpid(pid, &status, 0) < 0) {
  }
  return true;
}

std::string RawCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i > 0) line.push_back(' ');
    // Only the first argument is quoted, when it contains a space. Later arguments are joined as
    // they are, so ArgumentWords splits any with blanks again.
    if (i == 0 && arg.find(' ') != std::string::npos)
      line += "\"" + arg + "\"";
    else
      line += arg;
  }
  return line;
}

bool IsNtFamily() { return true; }

void SleepMilliseconds(unsigned int milliseconds) {
  timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // nanosleep writes the time left back into ts, so after an interruption it sleeps only for the
  // rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace platform
