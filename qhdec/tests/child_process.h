// Runs a program as a child process with standard input from a file and its output
// captured in files, the way a user's shell or script would.
#pragma once

#include <string>
#include <vector>

namespace qhdec::testing {

struct ChildResult {
  bool started = false;
  int exitCode = -1;
  std::string out;  // standard output as the program wrote it, in CP932
  std::string err;  // standard error
};

// Where the child's standard output goes. Windows runs know files only.
enum class Output {
  kFile,      // a file, read afterwards
  kPipe,      // a pipe that the test reads as the child writes
  kTerminal,  // a pseudo-terminal (POSIX), which also is the child's input and error
              // output; no echo, and line feeds reach the test unchanged
};

// `program` is a native path; `arguments` are CP932 texts (converted for the system).
// `input` is written to `scratchFolder`/stdin.txt and given as standard input (typed on
// the terminal with Output::kTerminal).
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
                     const std::string& scratchFolder, Output output = Output::kFile);

#if !defined(_WIN32)
// A child on a pseudo-terminal that the test talks to as a user would: reads what it
// shows, types, and looks at the terminal's modes afterwards.
class TerminalSession {
 public:
  TerminalSession() = default;
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Starts the program with echo on, as a terminal is set up for a user.
  bool Start(const std::string& program, const std::vector<std::string>& arguments);
  // Reads until `text` has been shown (true) or `milliseconds` have passed (false).
  bool ReadUntil(const std::string& text, int milliseconds);
  void Type(const std::string& bytes);
  // Waits for the program to end; its exit code, or 128 + the signal that ended it.
  int Wait();
  // Whether the terminal echoes typed characters now.
  bool EchoOn() const;
  const std::string& shown() const { return shown_; }

 private:
  int master_ = -1;
  int pid_ = -1;
  std::string shown_;
};
#endif

}  // namespace qhdec::testing
