// Every text of the front end in English and Japanese (CP932), chosen by the
// program-wide language.
#pragma once

#include <cstdint>

namespace qhdec {

enum class Text {
  kFolderPrompt,
  kExamples,
  // Extraction run
  kAlreadyExists,         // 4027, grouped count
  kCompareInstead,        // 4028
  kNothingWritten,        // 1029
  kExtractDone,           // 1038, seconds, rate
  kTestDone,              // 1019, seconds, rate
  kCompareMatch,          // 1033, seconds, rate
  kCompareDiffer,         // 1034, seconds, rate
  // Output files
  kFolderNotMade,         // 2077, folder
  kFileNotCreated,        // 2043, path
  kFileNotWritten,        // 2055, path
  kTimeNotSet,            // 1080, path
  kUnsafeName,            // 2079, name
  // Comparison
  kCompareMissing,        // 4070, path
  kCompareSize,           // 4071, path, size on disk, size of entry
  kCompareTime,           // 4072, path, time on disk, time of entry
  kCompareBytes,          // 4076, see LocalizedCompareBytes
  kNoMemoryToCompare,     // 2073, grouped size
};

// The text of the language now chosen.
const char* Localized(Text id);

// True when the Japanese texts are chosen.
bool JapaneseChosen();

// Fixed texts that are the same in both languages.
extern const char kBanner[];
extern const char kUsageLine[];
// What --help shows after the usage: the options beyond the classic ones, and the exit
// statuses.
extern const char kHelpMore[];

// Said when a password has characters without a CP932 form (the password is not shown).
const char* PasswordNotConvertedText();

// Message codes raised by the front end (those it shares with the engine are the
// engine's: the texts of 2020, 2021, 2026, 2031 and 2032 are the same).
namespace code {
inline constexpr std::int32_t kTestDone = 1019;
inline constexpr std::int32_t kNothingWritten = 1029;
inline constexpr std::int32_t kCompareMatch = 1033;
inline constexpr std::int32_t kCompareDiffer = 1034;
inline constexpr std::int32_t kExtractDone = 1038;
inline constexpr std::int32_t kTimeNotSet = 1080;
inline constexpr std::int32_t kFileNotCreated = 2043;
inline constexpr std::int32_t kFileNotWritten = 2055;
inline constexpr std::int32_t kNoMemoryToCompare = 2073;
inline constexpr std::int32_t kFolderNotMade = 2077;
inline constexpr std::int32_t kUnsafeName = 2079;
inline constexpr std::int32_t kAlreadyExists = 4027;
inline constexpr std::int32_t kCompareInstead = 4028;
inline constexpr std::int32_t kCompareMissing = 4070;
inline constexpr std::int32_t kCompareSize = 4071;
inline constexpr std::int32_t kCompareTime = 4072;
inline constexpr std::int32_t kCompareBytes = 4076;
}  // namespace code

}  // namespace qhdec
