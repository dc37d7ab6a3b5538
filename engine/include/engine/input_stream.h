// The byte source of the compressed stream.
#pragma once

#include <cstdint>

namespace engine {

class InputStream {
 public:
  virtual ~InputStream() = default;
  // Reads up to *count bytes into buffer and returns how many were read; 0 or less at
  // the end of the input or on a read error, leaving buffer untouched then.
  virtual int Read(std::uint8_t* buffer, const std::int32_t* count) = 0;
};

}  // namespace engine
