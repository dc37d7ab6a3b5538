#include <algorithm>
#include <cstring>

#include "engine/archive.h"
#include "engine/double_byte_map.h"
#include "engine/format.h"

namespace engine {

std::unique_ptr<Directory> Directory::Parse(const std::uint8_t* block, std::size_t blockSize,
                                            std::int32_t entryCount, std::int64_t dataSize,
                                            ExtractCallback* callback) {
  auto directory = std::make_unique<Directory>();
  directory->callback = callback;
  const std::size_t n = entryCount > 0 ? static_cast<std::size_t>(entryCount) : 0;
  // Sizes and times take 8 bytes per entry, and each name at least its zero byte.
  if (n > 0 && (block == nullptr || n > blockSize / 9)) return nullptr;

  directory->count = static_cast<std::int32_t>(n);
  directory->sizes.resize(n);
  directory->times.resize(n);
  directory->names.reserve(n);
  std::size_t position = 8 * n;
  std::int64_t total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const void* end = std::memchr(block + position, 0, blockSize - position);
    if (end == nullptr) return nullptr;  // a name that runs out of the block
    const std::size_t length = static_cast<const std::uint8_t*>(end) - (block + position);
    std::string name(reinterpret_cast<const char*>(block + position), length);
    NormaliseSeparators(name);
    directory->names.push_back(std::move(name));
    position += length + 1;

    const auto size = static_cast<std::int32_t>(format::BigEndian32(block + 4 * i));
    if (size < 0) return nullptr;
    directory->sizes[i] = size;
    directory->times[i] = static_cast<std::int32_t>(format::BigEndian32(block + 4 * n + 4 * i));
    if (size > directory->maxSize) directory->maxSize = size;
    total += size;
  }
  // The entries' contents are exactly the data that follows the directory.
  if (total != dataSize) return nullptr;
  return directory;
}

std::int32_t NextBatch(const Directory& directory, std::int32_t first, std::int32_t limit,
                       std::int32_t* bytes) {
  std::uint64_t sum = 0;
  const std::size_t next = format::NextBatch(
      [&directory](std::size_t i) { return directory.sizes[i]; }, static_cast<std::size_t>(std::max(directory.count, 0)),
      static_cast<std::size_t>(std::max(first, 0)), static_cast<std::uint64_t>(std::max(limit, 0)), &sum);
  *bytes = static_cast<std::int32_t>(sum);
  return static_cast<std::int32_t>(next);
}

}  // namespace engine
