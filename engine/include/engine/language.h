// The one program-wide choice between the English and the Japanese text of a message.
#pragma once

#include <cstdint>

namespace engine {

inline constexpr std::int32_t kJapanese = 1;
inline constexpr std::int32_t kEnglish = 2;

// 2 (English) at start; 1 selects Japanese, any other value English.
inline std::int32_t Language = kEnglish;

// The text of the current language. Both arguments are CP932 byte strings.
inline const char* ByLanguage(const char* english, const char* japanese) {
  return Language == kJapanese ? japanese : english;
}

}  // namespace engine
