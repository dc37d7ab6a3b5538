// An extraction dialogue for tests: remembers every report the engine makes, answers every
// question "no" (1) and the password question with a fixed text, and shows nothing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/archive.h"
#include "engine/extract_callback.h"

namespace qhtest {

class RecordingCallback : public engine::ExtractCallback {
 public:
  struct Report {
    char kind;  // 'M' Message, 'I' Information, 'Q' Question, 'P' InputPassword
    std::int32_t code;
    std::string text;
  };

  explicit RecordingCallback(std::string answer = "") : password(std::move(answer)) {}

  void Message(const char* text, const std::int32_t* code) override { reports.push_back({'M', *code, text}); }
  void Information(const char* text, const std::int32_t* code) override {
    reports.push_back({'I', *code, text});
  }
  std::int32_t Question(const char* text, const std::int32_t* code) override {
    reports.push_back({'Q', *code, text});
    return 1;
  }
  const char* InputPassword(const char* text, const std::int32_t* code) override {
    reports.push_back({'P', *code, text});
    return password.c_str();
  }
  std::int32_t Reserved(const void*, const void*, const void*, const void*) override { return 0; }
  std::int32_t BeginArchive(const char*, engine::Directory* const*) override { return 0; }
  std::int32_t ShowLine(const char*) override { return 0; }
  std::int32_t Progress(const std::int32_t*, const std::int32_t*) override { return 0; }
  std::int32_t BeginEntry(const engine::EntryRecord*, const std::int32_t*, const std::int32_t*) override {
    return 0;
  }

  // The codes of the messages, notes and questions, in order (password questions left out).
  std::vector<std::int32_t> Codes() const {
    std::vector<std::int32_t> codes;
    for (const Report& r : reports)
      if (r.kind != 'P') codes.push_back(r.code);
    return codes;
  }

  std::string password;
  std::vector<Report> reports;
};

}  // namespace qhtest
