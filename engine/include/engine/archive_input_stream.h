// The archive file (or an archive image in memory) as the decoder's byte source.
//
// Raw reads serve the header and the trailer; Read serves the compressed stream and
// removes the password scrambling: the stream byte at position k (counted from the
// first byte after the header) is exclusive-or'ed with key byte k mod 4.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input_stream.h"

namespace engine {

class ArchiveInputStream : public InputStream {
 public:
  // Opens the file for binary reading; isOpen() tells whether that worked.
  explicit ArchiveInputStream(const std::string& path);
  // Reads from `size` bytes at `data` (not owned; must outlive the stream).
  ArchiveInputStream(const std::uint8_t* data, std::size_t size);
  ~ArchiveInputStream() override;
  ArchiveInputStream(const ArchiveInputStream&) = delete;
  ArchiveInputStream& operator=(const ArchiveInputStream&) = delete;

  bool isOpen() const { return file_ != nullptr || memory_ != nullptr; }
  // Size of the file in bytes; -1 when it cannot be had.
  std::int64_t Size();
  // Moves to an absolute byte position; false when that fails or lies outside.
  bool SeekTo(std::int64_t position);
  // Reads without unscrambling; returns the number of bytes read.
  std::size_t ReadRaw(std::uint8_t* buffer, std::size_t count);

  // From here on Read counts stream positions from the current position.
  void StartStream();
  // Installs the key, most significant byte of passwordKey first.
  void SetKey(std::uint32_t passwordKey);
  const std::array<std::uint8_t, 4>& key() const { return key_; }

  int Read(std::uint8_t* buffer, const std::int32_t* count) override;

 private:
  std::FILE* file_ = nullptr;
  const std::uint8_t* memory_ = nullptr;
  std::size_t memorySize_ = 0;
  std::size_t memoryPosition_ = 0;
  std::array<std::uint8_t, 4> key_{};
  std::uint32_t keyValue_ = 0;
  std::uint64_t streamPosition_ = 0;
};

}  // namespace engine
