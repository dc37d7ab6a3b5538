#include <algorithm>
#include <cstring>

#include "engine/archive.h"
#include "engine/format.h"
#include "engine/messages.h"
#include "platform/cp932.h"

namespace engine {

std::unique_ptr<Directory> Directory::Parse(std::uint8_t* block, std::size_t blockSize, std::int32_t entryCount,
                                            std::int64_t dataSize, ExtractCallback* callback,
                                            std::int32_t* failure) {
  std::int32_t ignored = 0;
  std::int32_t& code = failure != nullptr ? *failure : ignored;
  code = code::kInconsistent;
  const std::size_t n = entryCount > 0 ? static_cast<std::size_t>(entryCount) : 0;
  // Sizes and times take 8 bytes per entry, and each name at least its zero byte. Name
  // starts are kept as 32-bit positions, which any block of a valid archive fits.
  if (n > 0 && (block == nullptr || n > blockSize / format::kDirectoryMinBytesPerEntry)) return nullptr;
  if (blockSize > format::kMaxDecodedSize) return nullptr;
  if (n > 0 && reinterpret_cast<std::uintptr_t>(block) % alignof(std::int32_t) != 0) return nullptr;

  std::unique_ptr<Directory> directory(new (std::nothrow) Directory);
  const std::size_t tableBytes = (n + 1) * sizeof(std::uint32_t);
  if (directory) directory->nameStarts_.reset(static_cast<std::uint32_t*>(AllocateBytes(tableBytes)));
  if (!directory || !directory->nameStarts_) {
    code = code::kNoMemory;
    return nullptr;
  }
  directory->callback = callback;
  directory->block_ = block;
  directory->count = static_cast<std::int32_t>(n);
  // The block is the storage of the sizes and times: they are read big-endian and
  // written back in host order where they stand.
  auto* const values = reinterpret_cast<std::int32_t*>(block);
  directory->sizes = std::span<std::int32_t>(values, n);
  directory->times = std::span<std::int32_t>(values + n, n);

  std::uint32_t* const starts = directory->nameStarts_.get();
  std::size_t position = format::kDirectoryFixedBytesPerEntry * n;
  std::int64_t total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto* const name = block + position;
    const void* end = std::memchr(name, 0, blockSize - position);
    if (end == nullptr) return nullptr;  // a name that runs out of the block
    const std::size_t length = static_cast<const std::uint8_t*>(end) - name;
    platform::cp932::NormaliseSeparators(reinterpret_cast<char*>(name), length);
    starts[i] = static_cast<std::uint32_t>(position);
    position += length + 1;

    const auto size = static_cast<std::int32_t>(format::BigEndian32(block + 4 * i));
    if (size < 0) return nullptr;
    directory->sizes[i] = size;
    directory->times[i] = static_cast<std::int32_t>(format::BigEndian32(block + 4 * (n + i)));
    if (size > directory->maxSize) directory->maxSize = size;
    total += size;
  }
  starts[n] = static_cast<std::uint32_t>(position);
  // The entries' contents are exactly the data that follows the directory.
  if (total != dataSize) return nullptr;
  code = 0;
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
