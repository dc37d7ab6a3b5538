// Opens an archive made of arbitrary bytes (answering the seeds' password when asked)
// and lists its directory as `qhdec -l` does.
#include <cstddef>
#include <cstdint>

#include "checking_callback.h"
#include "engine/archive.h"
#include "memory_cap.h"
#include "qhdec/listing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Runs once before any input, so the lowered engine allocation limit holds for every archive.
  fuzz::CapEngineAllocations();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::CheckingCallback callback(fuzz::kSeedPassword);
  engine::ArchiveExtractor extractor(&callback, nullptr);
  // A refused archive is a valid outcome, so only archives that open are checked.
  if (extractor.OpenMemory(data, size, "fuzz") != engine::ArchiveExtractor::kOk) return 0;
  const engine::Directory* directory = extractor.directory();
  if (directory == nullptr) fuzz::Fail("open archive without a directory", 0);
  // A negative count is treated as zero entries, so the size comparisons below cannot wrap.
  const std::size_t count = static_cast<std::size_t>(directory->count < 0 ? 0 : directory->count);
  if (directory->sizes.size() < count || directory->times.size() < count || directory->names.size() != count)
    fuzz::Fail("directory shorter than its count", directory->count);
  const std::int32_t listed = qhdec::ListDirectory(*directory);
  if (listed != 0) fuzz::Fail("listing stopped though no line asked it to", listed);
  // Each entry must yield at least one ShowLine call, which the callback counts.
  if (callback.lines() < directory->count) fuzz::Fail("fewer lines than entries", callback.lines());
  return 0;
}
