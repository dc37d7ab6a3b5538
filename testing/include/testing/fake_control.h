// Test-side control of the fake back end: loads the same module that the DLL binds and
// drives it through its Fake* exports.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pakko/call.h"
#include "platform/dynamic_library.h"
#include "platform/system.h"

namespace pakko_test {

// The folder of the running test program, with a trailing backslash (internal form).
inline std::string ProgramFolder() {
  const std::string own = platform::OwnProgramPath();
  const std::size_t cut = own.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : own.substr(0, cut + 1);
}

class FakeBackEnd {
 public:
  // `path` of the fake; by default the one beside the test program.
  explicit FakeBackEnd(const std::string& path = ProgramFolder() + "7-zip32.DLL")
      : library_(platform::DynamicLibrary::Load(path)) {
    if (!library_) return;
    reset_ = library_->Function<ResetFn>("FakeReset");
    setAnswer_ = library_->Function<SetAnswerFn>("FakeSetAnswer");
    setOutput_ = library_->Function<SetOutputFn>("FakeSetOutput");
    addEntry_ = library_->Function<AddEntryFn>("FakeAddEntry");
    logCount_ = library_->Function<LogCountFn>("FakeLogCount");
    logLine_ = library_->Function<LogLineFn>("FakeLogLine");
  }

  bool Loaded() const { return library_ && reset_ && setAnswer_ && setOutput_ && addEntry_ && logCount_ && logLine_; }
  void Reset() const { reset_(); }
  void SetAnswer(const char* function, std::int32_t value) const { setAnswer_(function, value); }
  void SetOutput(const char* text) const { setOutput_(text); }
  void AddEntry(const char* name, const char* method, std::uint32_t original, std::uint32_t compressed) const {
    addEntry_(name, method, original, compressed);
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    const std::int32_t n = logCount_();
    for (std::int32_t i = 0; i < n; ++i) {
      std::string line(static_cast<std::size_t>(logLine_(i, nullptr, 0)) + 1, '\0');
      logLine_(i, line.data(), static_cast<std::int32_t>(line.size()));
      line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // The log lines that begin with `prefix`.
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& line : Log()) {
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    }
    return out;
  }

 private:
  using ResetFn = void(PAKKO_CALL*)();
  using SetAnswerFn = void(PAKKO_CALL*)(const char*, std::int32_t);
  using SetOutputFn = void(PAKKO_CALL*)(const char*);
  using AddEntryFn = void(PAKKO_CALL*)(const char*, const char*, std::uint32_t, std::uint32_t);
  using LogCountFn = std::int32_t(PAKKO_CALL*)();
  using LogLineFn = std::int32_t(PAKKO_CALL*)(std::int32_t, char*, std::int32_t);

  std::unique_ptr<platform::DynamicLibrary> library_;
  ResetFn reset_ = nullptr;
  SetAnswerFn setAnswer_ = nullptr;
  SetOutputFn setOutput_ = nullptr;
  AddEntryFn addEntry_ = nullptr;
  LogCountFn logCount_ = nullptr;
  LogLineFn logLine_ = nullptr;
};

}  // namespace pakko_test
