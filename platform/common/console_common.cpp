#include <cstdio>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/console.h"
#include "platform/system.h"
#include "platform/text.h"

namespace platform {

namespace {

bool StdoutIsTerminal() {
#if defined(_WIN32)
  static const bool terminal = _isatty(_fileno(stdout)) != 0;
#else
  static const bool terminal = isatty(STDOUT_FILENO) != 0;
#endif
  return terminal;
}

}  // namespace

void ConsoleOut(std::string_view text) {
  std::string shown = Cp932ToLocaleLenient(text);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
}

void ConsoleErr(std::string_view text) {
  std::string shown = Cp932ToLocaleLenient(text);
  std::fflush(stdout);  // what went before stays before, where both reach one file
  std::fwrite(shown.data(), 1, shown.size(), stderr);
  std::fflush(stderr);
}

// A terminal shows every line and progress figure at once. Into a pipe or a file the
// buffer goes at most every 100 ms: a write per line is a system call per line, which for
// thousands of small entries cost more than decoding them. Reading an answer, and the
// end of the program, write out whatever is left.
void ConsoleFlush() {
  static std::uint32_t last = MilliCounter();
  if (StdoutIsTerminal()) {
    std::fflush(stdout);
    return;
  }
  const std::uint32_t now = MilliCounter();
  if (now - last >= 100) {
    std::fflush(stdout);
    last = now;
  }
}

// Echo control differs per system; the rest of the line reading is shared.
class EchoOff {
 public:
  explicit EchoOff(bool active);
  ~EchoOff();
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  unsigned long saved_ = 0;
};

bool ReadConsoleLine(std::string& line, size_t capacity, bool hidden) {
  line.clear();
  if (capacity < 2) return false;
  std::fflush(stdout);
  std::vector<char> buffer(capacity, '\0');
  bool got;
  bool echoWasOff;
  {
    EchoOff echo(hidden);
    echoWasOff = echo.Active();
    got = std::fgets(buffer.data(), static_cast<int>(capacity), stdin) != nullptr;
  }
  // The Enter key was not echoed either; end the prompt's line ourselves.
  if (echoWasOff) ConsoleOut("\n");
  if (!got) return false;
  std::string raw(buffer.data());
  if (!raw.empty() && raw.back() == '\n') raw.pop_back();
  line = LocaleToCp932(raw);
  // The converted text obeys the same bound as the raw line.
  if (line.size() > capacity - 1) {
    size_t keep = 0;
    for (size_t i = 0; i < capacity - 1;) {
      size_t step = IsLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1;
      if (i + step > capacity - 1) break;
      i += step;
      keep = i;
    }
    line.resize(keep);
  }
  return true;
}

void WaitForKey() {
  std::fflush(stdout);
  (void)std::getchar();
}

}  // namespace platform

#if defined(_WIN32)
#include <windows.h>
namespace platform {
EchoOff::EchoOff(bool active) {
  if (!active) return;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(in, &mode)) return;  // not a console: nothing is echoed anyway
  saved_ = mode;
  active_ = SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
}
EchoOff::~EchoOff() {
  if (active_) SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(saved_));
}
}  // namespace platform
#else
#include <termios.h>
#include <unistd.h>
namespace platform {
namespace {
termios g_savedTerminal;
}
EchoOff::EchoOff(bool active) {
  if (!active || !isatty(STDIN_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0) return;
  termios quiet = g_savedTerminal;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
}
EchoOff::~EchoOff() {
  if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
}
}  // namespace platform
#endif
