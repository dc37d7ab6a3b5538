#include "engine/archive.h"

namespace engine {

// All arithmetic modulo 2^32 (the key) and 2^8 (the check byte). Each byte enters as
// its signed value, so bytes of 0x80 and above give another key than unsigned ones.
PasswordKey DerivePasswordKey(const char* password, std::size_t length) {
  const std::uint32_t start = static_cast<std::uint32_t>(length & 0xFF);
  std::uint32_t sum = start, exclusive = start, product = start, difference = start;
  std::uint8_t check = static_cast<std::uint8_t>(start);
  for (std::size_t i = 0; i < length; ++i) {
    const auto signedByte = static_cast<std::int32_t>(static_cast<signed char>(password[i]));
    const std::uint32_t v = static_cast<std::uint32_t>(signedByte) ^ static_cast<std::uint32_t>(i);
    const auto b = static_cast<std::uint8_t>(static_cast<unsigned char>(password[i]) ^ (i & 0xFF));
    sum += v;
    exclusive ^= v;
    difference -= v;
    product *= v;
    check = static_cast<std::uint8_t>(check + b);
  }
  return PasswordKey{difference * sum + product + exclusive, check};
}

}  // namespace engine
