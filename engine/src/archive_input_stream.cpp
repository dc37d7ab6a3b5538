/*
 * Reads an archive either from a file or from a caller's memory block, with one set of calls for
 * both. When `memory_` is set, memory mode is used and the file is ignored. `SeekTo`, `ReadRaw`
 * and `Read` share one read position: `memoryPosition_` in memory mode, the file position
 * otherwise. `Read` also descrambles with the key from `SetKey`, counting bytes from the last
 * `StartStream`, whereas `ReadRaw` returns bytes as stored.
 */
#include "engine/archive_input_stream.h"

#include <cstring>

#include "engine/format.h"
#include "platform/files.h"

namespace engine {

namespace {

// 64-bit positions: a self-extracting program may be larger than 2 GB.
int SeekFile(std::FILE* file, std::int64_t offset, int origin) {
#if defined(_WIN32)
  return _fseeki64(file, offset, origin);
#else
  return fseeko(file, static_cast<off_t>(offset), origin);
#endif
}

std::int64_t TellFile(std::FILE* file) {
#if defined(_WIN32)
  return _ftelli64(file);
#else
  return static_cast<std::int64_t>(ftello(file));
#endif
}

}  // namespace

ArchiveInputStream::ArchiveInputStream(const std::string& path)
    : file_(platform::OpenFile(path, "rb")) {}

// A null `data` still selects memory mode: `memory_` points at an empty literal and the size is 0,
// so every read returns 0 bytes instead of touching the file path.
ArchiveInputStream::ArchiveInputStream(const std::uint8_t* data, std::size_t size)
    : memory_(data != nullptr ? data : reinterpret_cast<const std::uint8_t*>("")),
      memorySize_(data != nullptr ? size : 0) {}

ArchiveInputStream::~ArchiveInputStream() {
  if (file_ != nullptr) std::fclose(file_);
}

std::int64_t ArchiveInputStream::Size() {
  if (memory_ != nullptr) return static_cast<std::int64_t>(memorySize_);
  if (file_ == nullptr) return -1;
  // The current position is saved and restored around the seek to the end, so measuring leaves the
  // caller's read position unchanged; any failed step gives -1.
  const std::int64_t here = TellFile(file_);
  if (here < 0 || SeekFile(file_, 0, SEEK_END) != 0) return -1;
  const std::int64_t size = TellFile(file_);
  if (SeekFile(file_, here, SEEK_SET) != 0) return -1;
  return size;
}

bool ArchiveInputStream::SeekTo(std::int64_t position) {
  if (position < 0) return false;
  if (memory_ != nullptr) {
    // Seeking to exactly `memorySize_` is allowed and leaves the stream at its end, where reads
    // return 0.
    if (static_cast<std::uint64_t>(position) > memorySize_) return false;
    memoryPosition_ = static_cast<std::size_t>(position);
    return true;
  }
  return file_ != nullptr && SeekFile(file_, position, SEEK_SET) == 0;
}

std::size_t ArchiveInputStream::ReadRaw(std::uint8_t* buffer, std::size_t count) {
  if (memory_ != nullptr) {
    // `memoryPosition_` never exceeds `memorySize_`, because `SeekTo` caps it and each read
    // advances by at most `left`. With size 10, position 8 and a count of 5, `left` is 2 and 2
    // bytes are copied.
    const std::size_t left = memorySize_ - memoryPosition_;
    const std::size_t n = count < left ? count : left;
    if (n > 0) std::memcpy(buffer, memory_ + memoryPosition_, n);
    memoryPosition_ += n;
    return n;
  }
  if (file_ == nullptr) return 0;
  return std::fread(buffer, 1, count, file_);
}

// Restarts the byte count that `Read` keys the descrambling by; call it at the first byte of a
// scrambled stream.
void ArchiveInputStream::StartStream() { streamPosition_ = 0; }

// A key value of 0 leaves `Read` passing bytes through unscrambled.
void ArchiveInputStream::SetKey(std::uint32_t passwordKey) {
  key_ = format::KeyBytes(passwordKey);
  keyValue_ = passwordKey;
}

int ArchiveInputStream::Read(std::uint8_t* buffer, const std::int32_t* count) {
  // The count is passed by pointer; zero or negative reads nothing and returns 0.
  if (*count <= 0) return 0;
  const std::size_t got = ReadRaw(buffer, static_cast<std::size_t>(*count));
  if (got == 0) return 0;
  // Keyed by the position in the stream, so a short read never shifts the key.
  if (keyValue_ != 0) format::Scramble(keyValue_, buffer, got, streamPosition_);
  streamPosition_ += got;
  return static_cast<int>(got);
}

}  // namespace engine
