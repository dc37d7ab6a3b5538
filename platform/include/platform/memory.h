// One large working buffer, such as the block of many megabytes that an archive decodes
// into.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Uninitialised bytes, freed with the object. Where the system offers large pages on
// request (Linux), a buffer of several megabytes is placed on 2 MB boundaries and asked
// for them: the first touch of each 4 KB page would otherwise cost a page fault, which
// for a decode block is a quarter of the decoding time. Only whole 2 MB pieces inside
// the buffer can become large pages, so it never holds more memory than it was asked for.
class LargeBuffer {
 public:
  LargeBuffer() = default;
  // data() is null when the memory cannot be had. A size of 0 gives a valid pointer.
  explicit LargeBuffer(std::size_t size);
  ~LargeBuffer();
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;  // bytes mapped apart from the heap (0: from the heap)
};

}  // namespace platform
