// Decoding archives through the engine, the way the extraction run does, for round trips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive.h"
#include "engine/extract_callback.h"
#include "qhpack/writer.h"

namespace qhpack {

// Answers the password question and keeps every message code it is shown.
class RecordingCallback : public engine::ExtractCallback {
 public:
  explicit RecordingCallback(std::string password) : password_(std::move(password)) {}
  void Message(const char*, const std::int32_t* code) override { codes.push_back(*code); }
  void Information(const char*, const std::int32_t* code) override { codes.push_back(*code); }
  std::int32_t Question(const char*, const std::int32_t* code) override {
    codes.push_back(*code);
    return 1;
  }
  const char* InputPassword(const char*, const std::int32_t*) override { return password_.c_str(); }
  std::int32_t Reserved(const void*, const void*, const void*, const void*) override { return 0; }
  std::int32_t BeginArchive(const char*, engine::Directory* const*) override { return 0; }
  std::int32_t ShowLine(const char*) override { return 0; }
  std::int32_t Progress(const std::int32_t*, const std::int32_t*) override { return 0; }
  std::int32_t BeginEntry(const engine::EntryRecord*, const std::int32_t*, const std::int32_t*) override { return 0; }

  std::vector<std::int32_t> codes;

 private:
  std::string password_;
};

// Opens `archive` (plain or self-extracting) and decodes every entry. Returns an empty
// string on success, else what went wrong (an open failure with its message codes, or the
// decoder's result for a block).
inline std::string DecodeWithEngine(const std::vector<std::uint8_t>& archive, const std::string& password,
                                    std::vector<Entry>& entries) {
  entries.clear();
  RecordingCallback callback(password);
  engine::ArchiveExtractor extractor(&callback, nullptr);
  if (extractor.OpenMemory(archive.data(), archive.size(), "test.qh1") != engine::ArchiveExtractor::kOk) {
    std::string codes;
    for (std::int32_t c : callback.codes) codes += " " + std::to_string(c);
    return "open failed:" + codes;
  }
  const engine::Directory& directory = *extractor.directory();
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(directory.maxSize) + 1);
  std::int32_t first = 0;
  while (first < directory.count) {
    std::int32_t bytes = 0;
    const std::int32_t end = engine::NextBatch(directory, first, directory.maxSize, &bytes);
    extractor.decoder()->SetOutput(buffer.data(), bytes);
    const int result = extractor.decoder()->DecodeUpTo(bytes);
    if (result != engine::BlockDecoder::kOk)
      return "block at entry " + std::to_string(first) + ": result " + std::to_string(result);
    std::size_t offset = 0;
    for (std::int32_t i = first; i < end; ++i) {
      Entry entry;
      entry.name = directory.names[static_cast<std::size_t>(i)];
      entry.time = directory.times[static_cast<std::size_t>(i)];
      const auto size = static_cast<std::size_t>(directory.sizes[static_cast<std::size_t>(i)]);
      entry.data.assign(buffer.begin() + static_cast<std::ptrdiff_t>(offset),
                        buffer.begin() + static_cast<std::ptrdiff_t>(offset + size));
      offset += size;
      entries.push_back(std::move(entry));
    }
    first = end;
  }
  return "";
}

}  // namespace qhpack
