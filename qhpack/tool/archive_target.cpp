/*
 * Decides whether a file holds a qh1 archive, either at its very start or appended after other
 * data. A trailing 4-byte big-endian length tells how far back from the trailer the archive's
 * magic sits. IsQh1Archive tries offset 0 first and falls back to that trailer; MagicAt does the
 * seek, read and compare for both.
 */
#include "archive_target.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace qhpack {
namespace {

constexpr char kMagic[4] = {'q', 'h', '0', '1'};

bool MagicAt(std::FILE* file, long offset) {
  char bytes[4];
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(bytes, 1, 4, file) == 4 &&
         std::memcmp(bytes, kMagic, 4) == 0;
}

}  // namespace

bool IsQh1Archive(const std::string& path) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) return false;
  bool archive = MagicAt(file, 0);
  if (!archive && std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    std::uint8_t trailer[4];
    if (size >= 24 && std::fseek(file, size - 4, SEEK_SET) == 0 && std::fread(trailer, 1, 4, file) == 4) {
      const std::uint32_t length = (std::uint32_t{trailer[0]} << 24) | (std::uint32_t{trailer[1]} << 16) |
                                   (std::uint32_t{trailer[2]} << 8) | trailer[3];
      // Worked case: size 1000 and length 200 put the magic at 1000 - 4 - 200 = 796. The length
      // check keeps that offset from going below zero.
      if (length <= static_cast<std::uint32_t>(size - 4)) archive = MagicAt(file, size - 4 - static_cast<long>(length));
    }
  }
  std::fclose(file);
  return archive;
}

}  // namespace qhpack
