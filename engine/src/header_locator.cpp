/*
 * Finds the archive header either at the start of the input or through the trailer that closes a
 * self-extracting file.
 */
#include "header_locator.h"

namespace engine {

using format::kHeaderSize;
using format::kTrailerSize;

bool HeaderThroughTrailer(ArchiveInputStream& input, std::uint8_t* header) {
  const std::int64_t size = input.Size();
  if (size < static_cast<std::int64_t>(kTrailerSize + kHeaderSize)) return false;
  std::uint8_t trailer[kTrailerSize];
  if (!input.SeekTo(size - static_cast<std::int64_t>(kTrailerSize)) ||
      input.ReadRaw(trailer, kTrailerSize) != kTrailerSize) {
    return false;
  }
  const std::int64_t length = format::BigEndian32(trailer);
  // The trailer holds the header's distance in front of the trailer. With a file size of 1000 and
  // a stored length of 100, the header starts at 1000 − `kTrailerSize` − 100.
  const std::int64_t start = size - static_cast<std::int64_t>(kTrailerSize) - length;
  if (length < static_cast<std::int64_t>(kHeaderSize) || start < 0) return false;
  if (!input.SeekTo(start) || input.ReadRaw(header, kHeaderSize) != kHeaderSize) return false;
  return format::HasMagic(header);
}

HeaderSearch LocateHeader(ArchiveInputStream& input, std::uint8_t* header) {
  // This read is taken from the stream's current position, which must be the start of the input.
  if (input.ReadRaw(header, kHeaderSize) != kHeaderSize) return HeaderSearch::kShortFile;
  if (format::HasMagic(header)) return HeaderSearch::kFound;
  return HeaderThroughTrailer(input, header) ? HeaderSearch::kFound : HeaderSearch::kNotArchive;
}

}  // namespace engine
