// The console implementation of the extraction dialogue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/extract_callback.h"
#include "qhdec/console.h"

namespace qhdec {

class ConsoleCallback final : public engine::ExtractCallback {
 public:
  explicit ConsoleCallback(Console& console) : console_(console) {}

  // Set by -p (or a plain argument of a self-extractor): then no prompt is shown.
  std::optional<std::string> password;
  // Set by -y: every question is answered yes without reading.
  bool allYes = false;
  // The last progress shown, repeated under every line; kept across archives.
  std::int32_t lastPermille = 0;
  std::int32_t lastRemainingCs = 0;
  // Output into a pipe or a file: no progress figures, and every line, the entry lines
  // included, ends in a line feed.
  bool lineOutput = false;
  // -q: no run lines, progress or summaries, and no question that -y answers; errors and
  // other notices still show.
  bool quiet = false;
  // Standard output carries a document of its own (JSON): every message, notice,
  // question and prompt goes to standard error instead.
  bool dialogueOnErr = false;

  void Message(const char* text, const std::int32_t* code) override;
  void Information(const char* text, const std::int32_t* code) override;
  std::int32_t Question(const char* text, const std::int32_t* code) override;
  const char* InputPassword(const char* text, const std::int32_t* code) override;
  std::int32_t Reserved(const void*, const void*, const void*, const void*) override { return 0; }
  std::int32_t BeginArchive(const char* archivePath, engine::Directory* const* directory) override;
  std::int32_t ShowLine(const char* text) override;
  std::int32_t Progress(const std::int32_t* permille, const std::int32_t* remainingCs) override;
  std::int32_t BeginEntry(const engine::EntryRecord* entry, const std::int32_t* index,
                          const std::int32_t* count) override;

 private:
  void Dialogue(std::string_view text);

  Console& console_;
  std::string typed_;  // the last password typed at the prompt
};

}  // namespace qhdec
