#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "platform/memory.h"

namespace platform {

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
// Below this the heap serves: a buffer of few large pages gains little from them.
constexpr std::size_t kLargePageThreshold = 2 * kLargePage;
constexpr std::size_t kPage = 4096;

}  // namespace

LargeBuffer::LargeBuffer(std::size_t size) {
  if (size >= kLargePageThreshold && size <= SIZE_MAX - 2 * kLargePage) {
    // Map a large page's worth more, then give back the head before the first 2 MB
    // boundary and everything behind the rounded size.
    const std::size_t length = (size + kPage - 1) & ~(kPage - 1);
    void* raw = mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw != MAP_FAILED) {
      const auto start = reinterpret_cast<std::uintptr_t>(raw);
      const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
      const std::size_t head = aligned - start;
      if (head > 0) munmap(raw, head);
      const std::size_t tail = kLargePage - head;
      if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
      // Advice only: without large pages the buffer works the same, just slower to touch.
      madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
      data_ = reinterpret_cast<std::uint8_t*>(aligned);
      size_ = size;
      mapped_ = length;
      return;
    }
  }
  data_ = static_cast<std::uint8_t*>(std::malloc(size > 0 ? size : 1));
  if (data_ != nullptr) size_ = size;
}

LargeBuffer::~LargeBuffer() {
  if (mapped_ > 0) {
    munmap(data_, mapped_);
  } else {
    std::free(data_);
  }
}

}  // namespace platform
