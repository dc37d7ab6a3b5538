#include <cstdlib>

#include "platform/memory.h"

namespace platform {

// Large pages on Windows need a privilege that ordinary users lack; the heap serves.
LargeBuffer::LargeBuffer(std::size_t size) {
  data_ = static_cast<std::uint8_t*>(std::malloc(size > 0 ? size : 1));
  if (data_ != nullptr) size_ = size;
}

LargeBuffer::~LargeBuffer() { std::free(data_); }

}  // namespace platform
