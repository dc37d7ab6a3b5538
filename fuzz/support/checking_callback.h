// A console dialogue for the fuzz targets: answers every question the same way, prints
// nothing, and stops the process on a broken contract of the dialogue interface, so the
// fuzzer records the input as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/archive.h"
#include "engine/extract_callback.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, std::int64_t value) {
  std::fprintf(stderr, "contract broken: %s (%lld)\n", what, static_cast<long long>(value));
  std::abort();
}

class CheckingCallback : public engine::ExtractCallback {
 public:
  // `password` answers every password question; null answers "" (nothing given).
  explicit CheckingCallback(const char* password) : password_(password != nullptr ? password : "") {}

  void Message(const char* text, const std::int32_t* code) override { Check(text, code, 2); }
  void Information(const char* text, const std::int32_t* code) override { Check(text, code, 1); }
  std::int32_t Question(const char* text, const std::int32_t* code) override {
    Check(text, code, 4);
    return 1;  // never write over anything
  }
  const char* InputPassword(const char* text, const std::int32_t* code) override {
    Check(text, code, 3);
    // A decoder that asked again and again would hang the run.
    if (++passwordQuestions_ > 16) Fail("password asked too often", passwordQuestions_);
    return password_;
  }
  std::int32_t Reserved(const void*, const void*, const void*, const void*) override { return 0; }
  std::int32_t BeginArchive(const char* path, engine::Directory* const* directory) override {
    if (path == nullptr || directory == nullptr || *directory == nullptr) Fail("BeginArchive without archive", 0);
    return 0;
  }
  std::int32_t ShowLine(const char* text) override {
    Text(text);
    ++lines_;
    return 0;
  }
  std::int32_t Progress(const std::int32_t* permille, const std::int32_t* remainingCs) override {
    if (permille == nullptr || remainingCs == nullptr) Fail("Progress without numbers", 0);
    if (*permille < 0 || *permille > 1000) Fail("progress outside 0...1000 permille", *permille);
    if (*remainingCs < 0) Fail("negative time left", *remainingCs);
    return 0;
  }
  std::int32_t BeginEntry(const engine::EntryRecord* entry, const std::int32_t* index,
                          const std::int32_t* count) override {
    if (entry == nullptr || index == nullptr || count == nullptr) Fail("BeginEntry without numbers", 0);
    Text(entry->name);
    if (entry->size < 0) Fail("negative entry size", entry->size);
    if (*index < 0 || *index >= *count) Fail("entry index outside the count", *index);
    return 0;  // test (or write, which these targets never ask for) every entry
  }

  int lines() const { return lines_; }

 private:
  // Texts are zero-terminated; reading them whole lets the address sanitizer see a
  // missing terminator or a dangling pointer.
  static void Text(const char* text) {
    if (text == nullptr) Fail("null text", 0);
    volatile std::size_t n = std::strlen(text);
    (void)n;
  }
  // The thousands digit of a message code tells which operation carries it.
  static void Check(const char* text, const std::int32_t* code, int kind) {
    Text(text);
    if (code == nullptr) Fail("text without a code", kind);
    if ((*code / 1000) % 10 != kind) Fail("code of another kind", *code);
  }

  const char* password_;
  int passwordQuestions_ = 0;
  int lines_ = 0;
};

// The password that the seed archives made with a password use.
inline constexpr char kSeedPassword[] = "fuzz";

}  // namespace fuzz
