/*
 * Derives a 32-bit key and a check byte from a password by folding each byte, mixed with its
 * index, into four running 32-bit values and a byte sum, then combines them. Scramble
 * exclusive-ors the stream with the key's four bytes in turn.
 */
#include "password.h"

namespace qhpack {

PasswordKey DerivePasswordKey(std::string_view password) {
  // All arithmetic modulo 2^32 (unsigned); the check byte modulo 2^8.
  const std::uint32_t start = static_cast<std::uint32_t>(password.size()) & 0xFF;
  // Every accumulator starts from the length's low byte: a 300-byte password starts at 300 & 0xFF
  // = 44.
  std::uint32_t sum = start, exclusive = start, product = start, difference = start;
  std::uint8_t check = static_cast<std::uint8_t>(start);
  for (std::size_t i = 0; i < password.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(password[i]);
    // The byte counts with its sign: 0x80 and above widen to 0xFFFFFF80 and above.
    const std::uint32_t v =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte))) ^
        static_cast<std::uint32_t>(i);
    sum += v;
    exclusive ^= v;
    difference -= v;
    product *= v;
    check = static_cast<std::uint8_t>(check + (byte ^ static_cast<std::uint8_t>(i)));
  }
  PasswordKey result;
  result.key = difference * sum + product + exclusive;
  result.checkByte = check;
  return result;
}

void Scramble(std::uint32_t key, std::uint8_t* stream, std::size_t size) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>(key >> 16),
                                 static_cast<std::uint8_t>(key >> 8), static_cast<std::uint8_t>(key)};
  // k & 3 cycles through the key bytes: stream byte 5 takes bytes[1], which is key >> 16.
  for (std::size_t k = 0; k < size; ++k) stream[k] ^= bytes[k & 3];
}

}  // namespace qhpack
