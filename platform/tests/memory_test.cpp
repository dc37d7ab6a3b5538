#include <cstdint>

#include <gtest/gtest.h>

#include "platform/memory.h"

namespace {

// Every byte of the buffer can be written and read back, whichever way it was obtained:
// from the heap for small sizes, from its own mapping for large ones.
TEST(LargeBuffer, HoldsTheBytesAskedForAtEverySize) {
  const std::size_t sizes[] = {0, 1, 4095, 4096, (std::size_t{4} << 20) - 1, (std::size_t{9} << 20) + 12345};
  for (std::size_t size : sizes) {
    platform::LargeBuffer buffer(size);
    ASSERT_NE(buffer.data(), nullptr) << "size " << size;
    EXPECT_EQ(buffer.size(), size);
    if (size == 0) continue;
    for (std::size_t i = 0; i < size; ++i) buffer.data()[i] = static_cast<std::uint8_t>(i % 251);
    for (std::size_t i : {std::size_t{0}, size / 2, size - 1}) {
      EXPECT_EQ(buffer.data()[i], i % 251) << "size " << size << ", byte " << i;
    }
  }
}

#ifndef _WIN32
// Large pages can only back whole 2 MB pieces that start on a 2 MB boundary.
TEST(LargeBuffer, ALargeBufferStartsOnA2MBBoundary) {
  platform::LargeBuffer buffer(std::size_t{9} << 20);
  ASSERT_NE(buffer.data(), nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(buffer.data()) % (std::uintptr_t{2} << 20), 0u);
}
#endif

}  // namespace
