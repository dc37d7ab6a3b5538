/*
 * Starts the program under test as a child process and collects its exit code and output. RunChild
 * first writes the given input to stdin.txt in the scratch folder. On Windows it then hands the
 * child inheritable file handles and reads stdout.txt and stderr.txt after the child ends. On
 * POSIX it spawns the child with standard output to a file or a pipe, or forks it onto a
 * pseudo-terminal. TerminalSession keeps a pseudo-terminal child open so a test can read what it
 * shows, type, and then wait; Start must come first, and the destructor kills a child still
 * running.
 */
#include "child_process.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/text.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
extern char** environ;
#endif

namespace qhdec::testing {
namespace {

// Returns the whole file byte for byte; a file that cannot be read gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

#if defined(_WIN32)
// The C runtime writes "\n" as "\r\n" to files; the program's own bare "\r" stay.
std::string WithoutCrLf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // For example, "a\r\nb\r" becomes "a\nb\r". A \r at the very end has no next character and is
    // kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// A non-empty argument with no space, tab or double quote stays as it is. Anything else is wrapped
// in double quotes with a backslash before each inner quote, so an empty argument becomes "" and a
// b becomes "a b", each staying one argument.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

HANDLE OpenInherited(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  // Inheritable so the child gets these handles as its standard streams. Output files are created
  // anew or truncated, while the input file must already exist.
  return CreateFileA(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

}  // namespace

#if !defined(_WIN32)
namespace {

// Reads `fd` until end of file (or, on a terminal, until the child has closed it) or
// until a minute has passed: a hanging child must not hang the test run.
std::string Drain(int fd, pid_t child) {
  std::string out;
  char buffer[4096];
  // waited counts only polls that found nothing, 100 ms each, so 600 of them make the minute. A
  // child that keeps writing is never cut off.
  for (int waited = 0; waited < 600;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, 100);
    if (ready == 0) {
      ++waited;
      continue;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return out;  // end of file, or EIO once the terminal's last user has gone
  }
  // Reached only after a minute of silence. The kill lets the WaitFor that callers run next
  // return.
  kill(child, SIGKILL);
  return out;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A normal exit gives its status, and a child ended by a signal gives 128 plus the signal
  // number, so SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The child on a new pseudo-terminal: no echo, no "\n" -> "\r\n" on output, so that
// what the test reads is what the program wrote.
ChildResult RunOnTerminal(const std::string& program, std::vector<char*>& argv, const std::string& input) {
  ChildResult result;
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return result;
  termios mode{};
  tcgetattr(slave, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Set on the slave before fork, so the child starts with these modes already in effect.
  tcsetattr(slave, TCSANOW, &mode);
  const pid_t pid = fork();
  if (pid == 0) {
    close(master);
    // Makes the slave the child's controlling terminal and its standard input, output and error.
    // execv does no PATH search, and exit code 127 means the program could not be run.
    login_tty(slave);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must drop its copy of the slave. Otherwise the terminal keeps a user after the
  // child exits, and Drain would run to its one-minute limit.
  close(slave);
  if (pid < 0) {
    close(master);
    return result;
  }
  result.started = true;
  // All input is typed at once before any output is read. Standard error shares the terminal, so
  // result.err stays empty.
  if (!input.empty()) (void)!write(master, input.data(), input.size());
  result.out = Drain(master, pid);
  close(master);
  result.exitCode = WaitFor(pid);
  return result;
}

}  // namespace
#endif

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
                     const std::string& scratchFolder, Output output) {
  const std::string inPath = scratchFolder + "/stdin.txt";
  const std::string outPath = scratchFolder + "/stdout.txt";
  const std::string errPath = scratchFolder + "/stderr.txt";
  {
    // Written even for terminal runs, and closed at the end of this block so the file is complete
    // before the child opens it.
    std::ofstream in(inPath, std::ios::binary);
    in << input;
  }
  ChildResult result;
#if defined(_WIN32)
  (void)output;  // files only: the Windows console looks the same wherever it goes
  std::string commandLine = Quoted(program);
  for (const std::string& argument : arguments) commandLine += " " + Quoted(argument);
  HANDLE in = OpenInherited(inPath, false);
  HANDLE out = OpenInherited(outPath, true);
  HANDLE err = OpenInherited(errPath, true);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  result.started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &info) != 0;
  // The parent's copies are closed whether or not the child started; the child holds its own
  // inherited copies.
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  if (!result.started) return result;
  // No time limit on Windows, unlike Drain on POSIX.
  WaitForSingleObject(info.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  result.exitCode = static_cast<int>(code);
  result.out = WithoutCrLf(ReadAll(outPath));
  result.err = WithoutCrLf(ReadAll(errPath));
#else
  std::vector<std::string> native{program};
  for (const std::string& argument : arguments) native.push_back(argument);  // host text as it is
  std::vector<char*> argv;
  // argv points into the strings of native, so native must outlive the spawn. The list ends with
  // the null pointer that execv and posix_spawn require.
  for (std::string& argument : native) argv.push_back(argument.data());
  argv.push_back(nullptr);
  if (output == Output::kTerminal) {
    return RunOnTerminal(program, argv, input);
  }
  int pipeEnds[2] = {-1, -1};
  if (output == Output::kPipe && pipe(pipeEnds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  if (output == Output::kPipe) {
    // In the child, the write end becomes descriptor 1 and both original ends are closed, so only
    // standard output keeps the pipe open there.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  result.started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  std::string piped;
  if (output == Output::kPipe) {
    // The parent closes its write end before reading; otherwise Drain would never see end of file.
    close(pipeEnds[1]);
    if (result.started) piped = Drain(pipeEnds[0], pid);
    close(pipeEnds[0]);
  }
  if (!result.started) return result;
  result.exitCode = WaitFor(pid);
  result.out = output == Output::kPipe ? piped : ReadAll(outPath);
  result.err = ReadAll(errPath);
#endif
  return result;
}

#if !defined(_WIN32)
// Kills and reaps a child still running. Wait sets pid_ to -1, so this is skipped after it.
TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    WaitFor(pid_);
  }
  if (master_ >= 0) close(master_);
}

bool TerminalSession::Start(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> native{program};
  for (const std::string& argument : arguments) native.push_back(argument);
  std::vector<char*> argv;
  for (std::string& argument : native) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return false;
  termios mode{};
  tcgetattr(slave, &mode);
  // Echo, line editing and signal keys are on, as on a login terminal. Only output processing is
  // off, so line feeds arrive unchanged.
  mode.c_lflag |= ECHO | ICANON | ISIG;
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(slave, TCSANOW, &mode);
  const pid_t pid = fork();
  if (pid == 0) {
    close(master_);
    login_tty(slave);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(slave);
  pid_ = pid;
  return pid > 0;
}

bool TerminalSession::ReadUntil(const std::string& text, int milliseconds) {
  char buffer[4096];
  // shown_ keeps everything read since Start, so text shown earlier is found at once. waited
  // counts only idle 50 ms polls.
  for (int waited = 0; shown_.find(text) == std::string::npos;) {
    if (waited >= milliseconds) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) {
      waited += 50;
      continue;
    }
    const ssize_t n = read(master_, buffer, sizeof buffer);
    // End of file, or an error such as EIO once the child has gone, ends the wait. The result is
    // whether the text arrived before that.
    if (n <= 0) return shown_.find(text) != std::string::npos;
    shown_.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// While the terminal echoes, the typed bytes also come back and land in shown_ on a later read.
void TerminalSession::Type(const std::string& bytes) { (void)!write(master_, bytes.data(), bytes.size()); }

int TerminalSession::Wait() {
  // Unless the child prints a NUL byte, ReadUntil returns only at the terminal's end or error, or
  // after ten seconds.
  ReadUntil(std::string(1, '\0'), 10000);  // drain until the child has closed the terminal
  int status = 0;
  // WNOHANG reaps a child that has exited, and returns at once if it is still running.
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  kill(pid_, SIGKILL);  // still running after ten seconds: it hangs
  const int code = WaitFor(pid_);
  pid_ = -1;
  return code;
}

bool TerminalSession::EchoOn() const {
  termios mode{};
  // Reads the modes through the master end, so a test can see the mode the program has left the
  // terminal in.
  return tcgetattr(master_, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
}
#endif

}  // namespace qhdec::testing
