// Codes and texts of the messages the engine raises. The extraction run reports a
// failed data block with the same codes and texts as the directory block.
#pragma once

#include <cstdint>

namespace engine {

namespace code {
inline constexpr std::int32_t kPasswordEmpty = 1024;     // Information
inline constexpr std::int32_t kPasswordMismatch = 1025;  // Information
inline constexpr std::int32_t kCannotOpen = 2020;        // Message, %s = path
inline constexpr std::int32_t kCannotRead = 2021;        // Message, %s = path
inline constexpr std::int32_t kNotArchive = 2022;        // Message, %s = path
inline constexpr std::int32_t kNoMemory = 2026;          // Message, %s = grouped byte count
inline constexpr std::int32_t kPastEnd = 2031;           // Message, decoder result 1
inline constexpr std::int32_t kBadReference = 2032;      // Message, decoder result 2
// The header or the directory contradicts itself (sizes that do not fit, a directory
// too short for its entries, a name without its end, sizes that do not add up).
inline constexpr std::int32_t kInconsistent = 2033;      // Message, %s = path
inline constexpr std::int32_t kPasswordPrompt = 3023;    // InputPassword
}  // namespace code

// The printf format of an engine message in the current Language (CP932); null for a
// code the engine does not raise.
const char* EngineText(std::int32_t code);

// The message code for a failed DecodeUpTo result (1 -> 2031, anything else -> 2032).
inline std::int32_t DecodeFailureCode(int result) {
  return result == 1 ? code::kPastEnd : code::kBadReference;
}

}  // namespace engine
