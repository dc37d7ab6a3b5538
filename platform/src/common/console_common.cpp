#include <cstdio>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/console.h"
#include "platform/system.h"

namespace platform {

bool StdoutIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(STDOUT_FILENO) != 0;
#endif
}

void ConsoleOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void ConsoleErr(std::string_view text) {
  std::fflush(stdout);  // what went before stays before, where both reach one file
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// A terminal shows every line and progress figure at once. Into a pipe or a file the
// buffer goes at most every 100 ms: a write per line is a system call per line, which for
// thousands of small entries cost more than decoding them. Reading an answer, and the
// end of the program, write out whatever is left.
void ConsoleFlush() {
  static std::uint32_t last = MilliCounter();
  // Asked once: this runs for every write.
  static const bool terminal = StdoutIsTerminal();
  if (terminal) {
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
  line = buffer.data();
  if (!line.empty() && line.back() == '\n') line.pop_back();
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
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
namespace platform {
namespace {

// The terminal's settings from before echo went off. A signal that ends the program, or the
// program's exit, must not leave the user's shell without echo: the handlers put the saved
// settings back (tcsetattr is safe in a signal handler) and then let the signal take its
// default course.
termios g_savedTerminal;
volatile sig_atomic_t g_echoOff = 0;
constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[sizeof kRestoringSignals / sizeof kRestoringSignals[0]];

void RestoreTerminal() {
  if (g_echoOff) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTerminal);
    g_echoOff = 0;
  }
}

extern "C" void RestoreAndRaise(int signal) {
  RestoreTerminal();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

extern "C" void RestoreAtExit() { RestoreTerminal(); }

void CatchSignals() {
  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(RestoreAtExit) == 0;
  struct sigaction action {};
  action.sa_handler = RestoreAndRaise;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < sizeof kRestoringSignals / sizeof kRestoringSignals[0]; ++i)
    sigaction(kRestoringSignals[i], &action, &g_previous[i]);
}

void ReleaseSignals() {
  for (std::size_t i = 0; i < sizeof kRestoringSignals / sizeof kRestoringSignals[0]; ++i)
    sigaction(kRestoringSignals[i], &g_previous[i], nullptr);
}

}  // namespace

EchoOff::EchoOff(bool active) {
  if (!active || !isatty(STDIN_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0) return;
  termios quiet = g_savedTerminal;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  CatchSignals();
  g_echoOff = 1;
  active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  if (!active_) {
    g_echoOff = 0;
    ReleaseSignals();
  }
}
EchoOff::~EchoOff() {
  if (!active_) return;
  RestoreTerminal();
  ReleaseSignals();
}
}  // namespace platform
#endif
