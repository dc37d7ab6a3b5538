/*
 * Decodes all entries of an archive, batch by batch, into one buffer sized for the largest entry,
 * and hands progress and each entry's bytes to a sink. `NextBatch` groups consecutive entries
 * whose sizes fit the buffer, and the decoder is given the buffer afresh for each batch. A batch
 * is decoded in steps of `progressStep` bytes, with progress reported before each step. A nonzero
 * return from either sink callback stops the walk.
 */
#include "engine/archive_walk.h"

#include <algorithm>
#include <new>

#include "engine/allocation.h"
#include "engine/messages.h"
#include "platform/memory.h"

namespace engine {

namespace {

WalkResult Walk(ArchiveExtractor& extractor, WalkSink& sink, std::int32_t progressStep) {
  const Directory* directory = extractor.directory();
  BlockDecoder* decoder = extractor.decoder();
  if (directory == nullptr || decoder == nullptr) return {WalkStatus::kFailed, code::kBadReference};
  // `max` keeps the size non-negative before it is converted to `size_t`.
  const std::int32_t bufferSize = std::max(directory->maxSize, 0);
  if (!WithinAllocationLimit(static_cast<std::size_t>(bufferSize))) return {WalkStatus::kFailed, code::kNoMemory};
  const platform::LargeBuffer buffer(static_cast<std::size_t>(bufferSize));
  if (buffer.data() == nullptr) return {WalkStatus::kFailed, code::kNoMemory};

  const std::int64_t total = extractor.dataSize();
  // A step of 0 or below becomes 2^62, so each batch gets one progress call and one decode to its
  // end. With step 1000 and a batch of 2500, progress is reported at `done` + 0, 1000 and 2000,
  // and decoding runs to 1000, 2000 and then 2500.
  const std::int64_t step = progressStep > 0 ? progressStep : std::int64_t{1} << 62;
  std::int64_t done = 0;
  std::int32_t next = 0;
  while (next < directory->count) {
    const std::int32_t first = next;
    std::int32_t batchSize = 0;
    next = NextBatch(*directory, first, bufferSize, &batchSize);
    decoder->SetOutput(buffer.data(), batchSize);
    // A block of empty entries has no chunk: nothing to decode, nothing to report.
    for (std::int64_t k = 0; k * step < batchSize; ++k) {
      if (sink.Progress(done + k * step, total) != 0) return {WalkStatus::kStopped, 0};
      const int decoded = decoder->DecodeUpTo(std::min<std::int64_t>((k + 1) * step, batchSize));
      if (decoded != BlockDecoder::kOk) return {WalkStatus::kFailed, DecodeFailureCode(decoded)};
    }
    done += batchSize;

    // The entries of a batch lie end to end in the buffer, in directory order, so each one starts
    // where the previous one ended.
    std::int64_t offset = 0;
    for (std::int32_t e = first; e < next; ++e) {
      const std::int32_t size = directory->sizes[static_cast<std::size_t>(e)];
      if (sink.Entry(e, buffer.data() + offset, size) != 0) return {WalkStatus::kStopped, 0};
      offset += size;
    }
  }
  return {WalkStatus::kDone, 0};
}

}  // namespace

// No allocation failure leaves the engine as an exception, also none of a sink's.
WalkResult WalkArchive(ArchiveExtractor& extractor, WalkSink& sink, std::int32_t progressStep) {
  // Only `bad_alloc` is turned into a result; any other exception passes through.
  try {
    return Walk(extractor, sink, progressStep);
  } catch (const std::bad_alloc&) {
    return {WalkStatus::kFailed, code::kNoMemory};
  }
}

}  // namespace engine
