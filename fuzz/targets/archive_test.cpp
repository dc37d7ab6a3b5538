// Opens an archive made of arbitrary bytes and tests it as `qhdec -t` does: the front
// end's run in test mode, then the engine's own test decode, which must agree with it.
// Built twice: without a password answer, and answering the seeds' password.
#include <cstddef>
#include <cstdint>

#include "checking_callback.h"
#include "engine/archive.h"
#include "memory_cap.h"
#include "engine/archive_check.h"
#include "memory_file.h"
#include "qhdec/run.h"

#ifdef FUZZ_WITH_PASSWORD
static const char* const kAnswer = fuzz::kSeedPassword;
#else
static const char* const kAnswer = nullptr;
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::CapEngineAllocations();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryFile file(data, size);
  if (!file.ok()) return 0;
  fuzz::CheckingCallback callback(kAnswer);
  engine::ArchiveExtractor extractor(&callback, nullptr);
  const std::int32_t mode = qhdec::kModeTest;
  const std::int32_t run = qhdec::Run(extractor, file.path(), &mode);
  if (run != 0 && run != -1) fuzz::Fail("test run ended with a stop nobody asked for", run);

  const std::int32_t engineResult = engine::TestDecodeMemory(data, size, kAnswer);
  if ((run == 0) != (engineResult == 0)) fuzz::Fail("qhdec -t and the engine's test decode disagree", engineResult);
  return 0;
}
