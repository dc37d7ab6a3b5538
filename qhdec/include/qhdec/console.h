// The console as the front end sees it: CP932 text out, lines in.
//
// One small interface so that the dialogue can be driven by tests; the program uses
// SystemConsole(), which goes through the platform layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qhdec {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Out(std::string_view text) = 0;
  virtual void Err(std::string_view text) = 0;
  virtual void Flush() = 0;
  // Reads one line as fgets would into `capacity` bytes, without its line feed.
  // False at end of input; `line` is then empty.
  virtual bool ReadLine(std::string& line, std::size_t capacity, bool hidden) = 0;
  // Waits until one character can be read (or input has ended).
  virtual void WaitForKey() = 0;
  // False when standard output goes into a pipe or a file (POSIX); then the run writes
  // plain lines, without progress figures. Windows always answers true: its console
  // output looks the same wherever it goes.
  virtual bool OutputIsTerminal() const { return true; }
};

Console& SystemConsole();

// The one routine that asks the user for a line: prints the prompt through "%s?:",
// then reads. False (and an empty line) when nothing could be read.
bool ReadLine(Console& console, std::string& line, std::size_t capacity, std::string_view prompt,
              bool hidden = false);

}  // namespace qhdec
