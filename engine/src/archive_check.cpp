/*
 * Checks an archive without writing or printing anything. The test functions open it from a file
 * or from memory through ArchiveExtractor, with a callback that supplies the given password,
 * answers every question with no and records the first code reported. They then walk every block
 * into a sink that discards the data. The result is 0 when the walk finishes; otherwise it is the
 * first reported code from a failed open, or the walk's failure code. HasSelfExtractTrailer only
 * asks whether the header is found through a trailer.
 */
#include "engine/archive_check.h"

#include "engine/archive.h"
#include "engine/archive_walk.h"
#include "engine/messages.h"
#include "header_locator.h"

namespace engine {

namespace {

// Answers the password question with a fixed text, prints nothing and remembers the
// first failure's code.
class SilentCallback : public ExtractCallback {
 public:
  // A null password becomes an empty one, which the extractor reports as 1024 and which fails the
  // open.
  explicit SilentCallback(const char* password) : password_(password != nullptr ? password : "") {}
  void Message(const char*, const std::int32_t* code) override { Note(*code); }
  void Information(const char*, const std::int32_t* code) override { Note(*code); }
  std::int32_t Question(const char*, const std::int32_t* code) override {
    Note(*code);
    return 1;
  }
  const char* InputPassword(const char*, const std::int32_t*) override { return password_; }
  std::int32_t Reserved(const void*, const void*, const void*, const void*) override { return 0; }
  std::int32_t BeginArchive(const char*, Directory* const*) override { return 0; }
  std::int32_t ShowLine(const char*) override { return 0; }
  std::int32_t Progress(const std::int32_t*, const std::int32_t*) override { return 0; }
  std::int32_t BeginEntry(const EntryRecord*, const std::int32_t*, const std::int32_t*) override { return 1; }

  std::int32_t firstCode() const { return firstCode_; }

 private:
  void Note(std::int32_t code) {
    // Later codes are ignored, so the result names the earliest problem rather than a follow-up
    // notice.
    if (firstCode_ == 0) firstCode_ = code;
  }
  const char* password_;
  std::int32_t firstCode_ = 0;
};

// Takes every entry and looks at none.
class DiscardingSink : public WalkSink {
 public:
  std::int32_t Entry(std::int32_t, const std::uint8_t*, std::int32_t) override { return 0; }
};

std::int32_t DecodeAll(ArchiveExtractor& extractor, int opened, const SilentCallback& callback) {
  // A failed open that raised no message still returns nonzero: -1.
  if (opened != 0) return callback.firstCode() != 0 ? callback.firstCode() : -1;
  // In pieces: a block whose stream has ended stops at the first piece that used filler,
  // not after decoding filler to the size its entries promise.
  constexpr std::int32_t kPiece = 1 << 20;
  DiscardingSink sink;
  const WalkResult walked = WalkArchive(extractor, sink, kPiece);
  return walked.status == WalkStatus::kDone ? 0 : walked.failureCode;
}

}  // namespace

// Opening alone is not enough: false also when the header is not found behind a trailer.
bool HasSelfExtractTrailer(const std::string& path) {
  ArchiveInputStream input(path);
  if (!input.isOpen()) return false;
  std::uint8_t header[format::kHeaderSize];
  return HeaderThroughTrailer(input, header);
}

std::int32_t TestDecodeFile(const std::string& path, const char* password) {
  SilentCallback callback(password);
  ArchiveExtractor extractor(&callback, nullptr);
  const int opened = extractor.Open(path);
  return DecodeAll(extractor, opened, callback);
}

std::int32_t TestDecodeMemory(const std::uint8_t* data, std::size_t size, const char* password) {
  SilentCallback callback(password);
  ArchiveExtractor extractor(&callback, nullptr);
  const int opened = extractor.OpenMemory(data, size, "memory");
  return DecodeAll(extractor, opened, callback);
}

}  // namespace engine
