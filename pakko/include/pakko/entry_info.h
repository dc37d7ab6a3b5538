// Archive names, entry records and ratios as the extracting interface presents them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pakko {

// The caller's per-entry record: the back end fills it; the DLL touches three fields.
struct EntryInfoLayout {
  static constexpr std::size_t kRatioOffset = 20;   // 16-bit unsigned
  static constexpr std::size_t kNameOffset = 26;    // zero-terminated
  static constexpr std::size_t kNameSize = 513;
  static constexpr std::size_t kMethodOffset = 550;  // zero-terminated
  static constexpr std::size_t kMethodSize = 8;
  static constexpr std::size_t kSize = kMethodOffset + kMethodSize;  // 558 bytes
};
static_assert(EntryInfoLayout::kNameOffset + EntryInfoLayout::kNameSize <= EntryInfoLayout::kMethodOffset);

// Per-mille saving of `compressed` over `original`, rounded half up, 0 to 1000; exact in
// 32-bit arithmetic for every input.
std::uint32_t ComputeRatio(std::uint32_t original, std::uint32_t compressed);

// The archive name with every leading and trailing double quote removed; null is empty.
std::string CleanArchiveName(const char* name);

// Post-processing of a filled record: backslashes of the name become slashes (only real
// backslash characters), a method "Store" becomes "Stored", and `ratio` goes into the
// ratio field. The name is read no further than its field.
void PostProcessEntryInfo(unsigned char* record, std::uint32_t ratio);

// Backslashes to slashes in a zero-terminated name inside a buffer of `size` bytes; reads
// and writes nothing beyond the buffer, nothing at all for a size of 0 or less.
void SlashesInBuffer(char* buffer, std::int64_t size);

}  // namespace pakko
