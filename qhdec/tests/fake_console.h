// A console that reads from a script of lines and records everything written.
#pragma once

#include <deque>
#include <string>

#include "qhdec/console.h"

namespace qhdec::testing {

class FakeConsole final : public Console {
 public:
  explicit FakeConsole(std::deque<std::string> lines = {}) : lines_(std::move(lines)) {}

  void Out(std::string_view text) override { out.append(text); }
  void Err(std::string_view text) override { err.append(text); }
  void Flush() override { ++flushes; }
  bool ReadLine(std::string& line, std::size_t capacity, bool hidden) override {
    line.clear();
    lastHidden = hidden;
    lastCapacity = capacity;
    if (lines_.empty()) return false;
    std::string& next = lines_.front();
    // As fgets: the rest of a long line stays for the next read.
    if (next.size() > capacity - 1) {
      line = next.substr(0, capacity - 1);
      next.erase(0, capacity - 1);
    } else {
      line = next;
      lines_.pop_front();
    }
    return true;
  }
  void WaitForKey() override { ++keyWaits; }
  bool OutputIsTerminal() const override { return terminal; }

  std::string out;
  std::string err;
  int flushes = 0;
  int keyWaits = 0;
  bool terminal = true;
  bool lastHidden = false;
  std::size_t lastCapacity = 0;

 private:
  std::deque<std::string> lines_;
};

}  // namespace qhdec::testing
