/*
 * Routes the abstract Console to the platform's console functions through one shared
 * PlatformConsole, and adds a prompting ReadLine that shows the prompt followed by "?:" and then
 * reads the answer on the same line.
 */
#include "qhdec/console.h"

#include "platform/console.h"

namespace qhdec {
namespace {

class PlatformConsole final : public Console {
 public:
  void Out(std::string_view text) override { platform::ConsoleOut(text); }
  void Err(std::string_view text) override { platform::ConsoleErr(text); }
  void Flush() override { platform::ConsoleFlush(); }
  bool ReadLine(std::string& line, std::size_t capacity, bool hidden) override {
    return platform::ReadConsoleLine(line, capacity, hidden);
  }
  void WaitForKey() override { platform::WaitForKey(); }
  bool OutputIsTerminal() const override {
#if defined(_WIN32)
    return true;  // the Windows console output keeps one form wherever it goes
#else
    return platform::StdoutIsTerminal();
#endif
  }
};

}  // namespace

Console& SystemConsole() {
  // A function-local static: built on the first call, then the same object for every caller.
  static PlatformConsole console;
  return console;
}

bool ReadLine(Console& console, std::string& line, std::size_t capacity, std::string_view prompt, bool hidden) {
  line.clear();
  std::string shown(prompt);
  shown += "?:";
  console.Out(shown);
  // The prompt ends without a line feed, so it is flushed to show before the read waits.
  console.Flush();
  return console.ReadLine(line, capacity, hidden);
}

}  // namespace qhdec
