/*
 * Decides whether a file already holds a qh1 archive, either at its very start or, for a
 * self-extracting program, at the offset that the trailer in its last bytes points back to. A file
 * that cannot be opened or read counts as no archive.
 */
#include "qhpack/tool/archive_target.h"

#include <cstdint>
#include <cstdio>

#include "engine/format.h"
#include "platform/files.h"

namespace qhpack {
namespace {

namespace format = engine::format;

bool MagicAt(std::FILE* file, long offset) {
  std::uint8_t bytes[format::kMagicSize];
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes &&
         format::HasMagic(bytes);
}

}  // namespace

bool IsQh1Archive(const std::string& path) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) return false;
  bool archive = MagicAt(file, 0);
  if (!archive && std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    const long trailerAt = size - static_cast<long>(format::kTrailerSize);
    std::uint8_t trailer[format::kTrailerSize];
    // A file too short to hold a header before the trailer is not examined further.
    if (trailerAt >= static_cast<long>(format::kHeaderSize) && std::fseek(file, trailerAt, SEEK_SET) == 0 &&
        std::fread(trailer, 1, sizeof trailer, file) == sizeof trailer) {
      // The trailer's first four bytes, big-endian, give the archive's length back from the
      // trailer. With the trailer at 900 and a length of 300, the magic is looked for at 600.
      const std::uint32_t length = format::BigEndian32(trailer);
      if (length <= static_cast<std::uint32_t>(trailerAt)) archive = MagicAt(file, trailerAt - static_cast<long>(length));
    }
  }
  std::fclose(file);
  return archive;
}

}  // namespace qhpack
