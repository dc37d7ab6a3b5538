// One walk over the data blocks of an opened archive: every entry's bytes in directory
// order, with progress. Extraction, testing, comparison and the tests all decode through it.
#pragma once

#include <cstdint>

#include "engine/archive.h"

namespace engine {

class WalkSink {
 public:
  virtual ~WalkSink() = default;
  // Before each decoded chunk: data bytes decoded so far, and in all. Non-zero stops the walk.
  virtual std::int32_t Progress(std::int64_t done, std::int64_t total) { return 0; }
  // Entry `index` is complete: `size` bytes at `data`, valid only during the call. Non-zero stops the walk.
  virtual std::int32_t Entry(std::int32_t index, const std::uint8_t* data, std::int32_t size) = 0;
};

enum class WalkStatus { kDone, kStopped, kFailed };
struct WalkResult {
  WalkStatus status;
  std::int32_t failureCode;  // message code when kFailed (2026, 2031, 2032), else 0
};

// Decodes every data block of an opened archive in order, in chunks of `progressStep` bytes, with one buffer
// as large as the largest entry (allocated softly: kFailed with the no-memory code when it cannot be had).
// Reports nothing itself: the caller turns a failure code into its message (2026 with the
// directory's maxSize). A step of 0 or less decodes each block in one chunk.
WalkResult WalkArchive(ArchiveExtractor& extractor, WalkSink& sink, std::int32_t progressStep);

}  // namespace engine
