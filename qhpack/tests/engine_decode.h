// Decoding archives through the engine, the way the extraction run does, for round trips.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive.h"
#include "engine/archive_walk.h"
#include "engine/extract_callback.h"
#include "qhpack/writer.h"
#include "testing/recording_callback.h"

namespace qhpack {

// Opens `archive` (plain or self-extracting) and decodes every entry. Returns an empty
// string on success, else what went wrong (an open failure with its message codes, or the
// decoder's result for a block).
inline std::string DecodeWithEngine(const std::vector<std::uint8_t>& archive, const std::string& password,
                                    std::vector<Entry>& entries) {
  entries.clear();
  qhtest::RecordingCallback callback(password);
  engine::ArchiveExtractor extractor(&callback, nullptr);
  if (extractor.OpenMemory(archive.data(), archive.size(), "test.qh1") != engine::ArchiveExtractor::kOk) {
    std::string codes;
    for (std::int32_t c : callback.Codes()) codes += " " + std::to_string(c);
    return "open failed:" + codes;
  }
  // Entries as the engine's one walk over the blocks hands them out.
  class Collect : public engine::WalkSink {
   public:
    Collect(const engine::Directory& directory, std::vector<qhpack::Entry>& entries)
        : directory_(directory), entries_(entries) {}
    std::int32_t Entry(std::int32_t index, const std::uint8_t* data, std::int32_t size) override {
      qhpack::Entry entry;
      entry.name = directory_.names[static_cast<std::size_t>(index)];
      entry.time = directory_.times[static_cast<std::size_t>(index)];
      entry.data.assign(data, data + size);
      entries_.push_back(std::move(entry));
      return 0;
    }

   private:
    const engine::Directory& directory_;
    std::vector<qhpack::Entry>& entries_;
  } collect(*extractor.directory(), entries);
  const engine::WalkResult result = engine::WalkArchive(extractor, collect, 0);
  if (result.status != engine::WalkStatus::kDone)
    return "walk failed after " + std::to_string(entries.size()) + " entries: code " + std::to_string(result.failureCode);
  return "";
}

}  // namespace qhpack
