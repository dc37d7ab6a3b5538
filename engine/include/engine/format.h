// The qh1 format as reader and writer both know it: the header and the self-extracting
// trailer, the password key and the scrambling of the stream, the alphabets of the bit
// stream, the directory block's layout and the rule that cuts the entries' data into
// blocks. Self-contained (everything inline) so that a writer uses it without linking the
// decoder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace engine::format {

// ---- Numbers: every multi-byte number of the format is big-endian.

inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

inline void StoreBigEndian32(std::uint8_t* p, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value >> 24);
  p[1] = static_cast<std::uint8_t>(value >> 16);
  p[2] = static_cast<std::uint8_t>(value >> 8);
  p[3] = static_cast<std::uint8_t>(value);
}

inline void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[4];
  StoreBigEndian32(bytes, value);
  out.insert(out.end(), bytes, bytes + 4);
}

// ---- Header: 20 bytes in front of the compressed stream, never scrambled.
//
//   0  4  magic "qh01" (the only bytes a reader compares)
//   4  2  not examined; writers store "06"
//   6  1  flags: kPasswordFlag set when the stream is scrambled
//   7  1  password check byte (examined only with the flag)
//   8  4  total size: decoded bytes of the directory block and all entries
//  12  4  directory size: decoded bytes of the directory block
//  16  4  entry count, signed: 0 or less is none

inline constexpr std::size_t kHeaderSize = 20;
inline constexpr std::size_t kMagicSize = 4;
inline constexpr char kMagic[kMagicSize + 1] = "qh01";
inline constexpr char kWrittenTag[7] = "qh0106";  // bytes 0 ... 5 as writers store them
inline constexpr std::size_t kFlagsOffset = 6;
inline constexpr std::size_t kCheckByteOffset = 7;
inline constexpr std::size_t kTotalSizeOffset = 8;
inline constexpr std::size_t kDirectorySizeOffset = 12;
inline constexpr std::size_t kEntryCountOffset = 16;
inline constexpr std::uint8_t kPasswordFlag = 4;

// A self-extracting file ends with a 4-byte big-endian trailer: the archive's length from
// its first header byte up to the trailer.
inline constexpr std::size_t kTrailerSize = 4;

// Sizes are stored unsigned but a reader holds them as signed 32-bit values.
inline constexpr std::uint32_t kMaxDecodedSize = 0x7FFFFFFF;

struct Header {
  std::uint8_t flags = 0;
  std::uint8_t checkByte = 0;
  std::uint32_t totalSize = 0;
  std::uint32_t directorySize = 0;
  std::uint32_t entryCount = 0;  // a signed count in meaning

  bool scrambled() const { return (flags & kPasswordFlag) != 0; }
};

inline bool HasMagic(const std::uint8_t* header) { return std::memcmp(header, kMagic, kMagicSize) == 0; }

// The fields of kHeaderSize bytes (the magic is not checked here).
inline Header ParseHeader(const std::uint8_t* bytes) {
  Header h;
  h.flags = bytes[kFlagsOffset];
  h.checkByte = bytes[kCheckByteOffset];
  h.totalSize = BigEndian32(bytes + kTotalSizeOffset);
  h.directorySize = BigEndian32(bytes + kDirectorySizeOffset);
  h.entryCount = BigEndian32(bytes + kEntryCountOffset);
  return h;
}

// Appends the kHeaderSize bytes of `h`, with the tag writers store.
inline void PutHeader(std::vector<std::uint8_t>& out, const Header& h) {
  out.insert(out.end(), kWrittenTag, kWrittenTag + 6);
  out.push_back(h.flags);
  out.push_back(h.checkByte);
  PutBigEndian32(out, h.totalSize);
  PutBigEndian32(out, h.directorySize);
  PutBigEndian32(out, h.entryCount);
}

// ---- Password: the scrambling key and the check byte stored in the header.

struct PasswordKey {
  std::uint32_t key = 0;       // byte 0 of the scrambling key is its most significant byte
  std::uint8_t checkByte = 0;
};

// All arithmetic modulo 2^32 (the key) and 2^8 (the check byte). Each byte enters the key
// as its signed value, so bytes of 0x80 and above give another key than unsigned ones;
// the check byte adds the unsigned bytes. The accumulators start at the length mod 256.
inline PasswordKey DerivePasswordKey(std::string_view password) {
  const std::uint32_t start = static_cast<std::uint32_t>(password.size() & 0xFF);
  std::uint32_t sum = start, exclusive = start, product = start, difference = start;
  std::uint8_t check = static_cast<std::uint8_t>(start);
  for (std::size_t i = 0; i < password.size(); ++i) {
    const auto signedByte = static_cast<std::int32_t>(static_cast<signed char>(password[i]));
    const std::uint32_t v = static_cast<std::uint32_t>(signedByte) ^ static_cast<std::uint32_t>(i);
    sum += v;
    exclusive ^= v;
    difference -= v;
    product *= v;
    check = static_cast<std::uint8_t>(check + (static_cast<unsigned char>(password[i]) ^ (i & 0xFF)));
  }
  PasswordKey result;
  result.key = difference * sum + product + exclusive;
  result.checkByte = check;
  return result;
}

inline std::array<std::uint8_t, 4> KeyBytes(std::uint32_t key) {
  return {static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>(key >> 16),
          static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
}

// Exclusive-ors stream byte k (counted from the first byte after the header) with key
// byte k mod 4; `bytes` starts at stream position `position`. The same call removes the
// scrambling again.
inline void Scramble(std::uint32_t key, std::uint8_t* bytes, std::size_t size, std::uint64_t position = 0) {
  const std::array<std::uint8_t, 4> k = KeyBytes(key);
  for (std::size_t i = 0; i < size; ++i) bytes[i] ^= k[(position + i) & 3];
}

// ---- The bit stream: two code tables sent as code lengths, then tokens.

// Token symbols: a new match from history slot s (0 ... 255), with a length code after
// it; a repeat match from slot s (256 ... 511), with the slot's length; a literal byte
// (512 ... 767).
inline constexpr int kSlotsPerContext = 256;
inline constexpr int kTokenSymbols = 768;
inline constexpr int kNewMatchBase = 0;
inline constexpr int kRepeatBase = 256;
inline constexpr int kLiteralBase = 512;

// Length symbols: value v (0 ... 126) is a match of v + kMinMatch bytes; the escape is
// followed by a kEscapeWidthBits field holding a width w - 1 and then a value of w bits
// (1 <= w <= 32), again a match of value + kMinMatch bytes.
inline constexpr int kLengthSymbols = 128;
inline constexpr int kLengthEscape = 127;
inline constexpr int kMinMatch = 2;
inline constexpr int kEscapeWidthBits = 5;

// The stream starts with one kCodeLengthBits field per token symbol, then per length
// symbol: (768 + 128) * 5 bits = 560 bytes.
inline constexpr int kCodeLengthBits = 5;
inline constexpr int kCodeTableBytes = (kTokenSymbols + kLengthSymbols) * kCodeLengthBits / 8;

// The longest code a reader takes as sent: a complete set of code lengths comes back from
// the reader's code construction unchanged when every length fits the 5-bit field. (The
// reader also builds codes from incomplete sets, whose codes can be far longer; a writer
// must not rely on that.)
inline constexpr int kMaxReadableCodeLength = 31;

// ---- Directory block: n sizes (4 bytes each), n times (4 bytes each), n names each
// ended by a zero byte; so at least this many bytes per entry.
inline constexpr std::size_t kDirectoryFixedBytesPerEntry = 8;
inline constexpr std::size_t kDirectoryMinBytesPerEntry = 9;

// ---- Blocks: the entries' contents laid end to end are cut greedily in directory order.
// Starting at entry `first`, entries join the block while its total stays at or below
// `limit` (the largest entry size); entries of size 0 always join, and every block holds
// at least one entry, so a caller's loop always moves on. `sizeOf(i)` gives the size of
// entry i (0 <= i < count). Returns the entry after the block and stores its byte count in
// *bytes.
template <typename SizeOf>
std::size_t NextBatch(SizeOf&& sizeOf, std::size_t count, std::size_t first, std::uint64_t limit,
                      std::uint64_t* bytes) {
  std::uint64_t sum = 0;
  std::size_t next = first;
  while (next < count) {
    const std::uint64_t size = static_cast<std::uint64_t>(sizeOf(next));
    if (sum + size > limit && next > first) break;
    sum += size;
    ++next;
  }
  *bytes = sum;
  return next;
}

}  // namespace engine::format
