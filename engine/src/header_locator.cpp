#include "header_locator.h"

#include <cstring>

namespace engine {

bool HasMagic(const std::uint8_t* header) {
  // Writers store "qh010600"; only the first four bytes are compared.
  return std::memcmp(header, "qh01", 4) == 0;
}

bool HeaderThroughTrailer(ArchiveInputStream& input, std::uint8_t* header) {
  const std::int64_t size = input.Size();
  if (size < kTrailerSize + kHeaderSize) return false;
  std::uint8_t trailer[kTrailerSize];
  if (!input.SeekTo(size - kTrailerSize) || input.ReadRaw(trailer, kTrailerSize) != kTrailerSize) {
    return false;
  }
  const std::int64_t length = BigEndian32(trailer);
  const std::int64_t start = size - kTrailerSize - length;
  if (length < kHeaderSize || start < 0) return false;
  if (!input.SeekTo(start) || input.ReadRaw(header, kHeaderSize) != kHeaderSize) return false;
  return HasMagic(header);
}

HeaderSearch LocateHeader(ArchiveInputStream& input, std::uint8_t* header) {
  if (input.ReadRaw(header, kHeaderSize) != kHeaderSize) return HeaderSearch::kShortFile;
  if (HasMagic(header)) return HeaderSearch::kFound;
  return HeaderThroughTrailer(input, header) ? HeaderSearch::kFound : HeaderSearch::kNotArchive;
}

}  // namespace engine
