// The password's key and check byte, and the scrambling of the compressed stream.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qhpack {

struct PasswordKey {
  std::uint32_t key = 0;       // byte 0 of the scrambling key is its most significant byte
  std::uint8_t checkByte = 0;  // stored in the header for the reader's quick test
};

PasswordKey DerivePasswordKey(std::string_view password);

// Exclusive-ors stream byte k (counted from the first byte after the header) with key
// byte k mod 4. The same call removes the scrambling again.
void Scramble(std::uint32_t key, std::uint8_t* stream, std::size_t size);

}  // namespace qhpack
