#include "pakko/entry_info.h"

#include <cstring>

#include "pakko/text_ops.h"

namespace pakko {

std::uint32_t ComputeRatio(std::uint32_t u, std::uint32_t c) {
  if (u == 0 || c >= u) return 0;
  if (u <= 2000000u) {
    // (u - c) * 1000 + u / 2 <= 2,000,000 * 1000 + 1,000,000 < 2^32: no overflow.
    return ((u - c) * 1000u + u / 2u) / u;
  }
  // u > 2,000,000: d = u / 1000 >= 2000. (u - c) + d / 2 can pass 2^32 - 1 when u - c is
  // close to it, so the sum is taken in 64 bits.
  const std::uint64_t d = u / 1000u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(u - c) + d / 2u) / d);
}

std::string CleanArchiveName(const char* name) { return StripQuotes(name ? name : ""); }

void PostProcessEntryInfo(unsigned char* record, std::uint32_t ratio) {
  char* name = reinterpret_cast<char*>(record + EntryInfoLayout::kNameOffset);
  SlashesInBuffer(name, EntryInfoLayout::kNameSize);

  char* method = reinterpret_cast<char*>(record + EntryInfoLayout::kMethodOffset);
  static constexpr char kStore[] = "Store";    // 6 bytes with its zero
  static constexpr char kStored[] = "Stored";  // 7 bytes with its zero: fits the 8-byte field
  static_assert(sizeof(kStored) <= EntryInfoLayout::kMethodSize);
  if (std::memcmp(method, kStore, sizeof(kStore)) == 0) std::memcpy(method, kStored, sizeof(kStored));

  const std::uint16_t ratio16 = static_cast<std::uint16_t>(ratio);
  std::memcpy(record + EntryInfoLayout::kRatioOffset, &ratio16, sizeof(ratio16));
}

void SlashesInBuffer(char* buffer, std::int64_t size) {
  if (!buffer || size <= 0) return;
  const void* end = std::memchr(buffer, '\0', static_cast<std::size_t>(size));
  const std::size_t length = end ? static_cast<std::size_t>(static_cast<const char*>(end) - buffer)
                                 : static_cast<std::size_t>(size);
  ReplaceChar(buffer, length, '\\', '/');
}

}  // namespace pakko
