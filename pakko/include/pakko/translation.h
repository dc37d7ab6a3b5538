// Translation of Zip and UnZip command lines into one command line for the back end.
#pragma once

#include <string>
#include <string_view>

namespace pakko {

enum class Outcome {
  kSend,           // `command` goes to the back end
  kSelfExtractor,  // build a self-extracting program from `archive` and `stubPath`
  kUnsupported,    // an unsupported switch ended the translation
};

struct Translation {
  Outcome outcome = Outcome::kSend;
  std::string command;
  std::string archive;   // Zip only: the archive piece, with its quotes and trailing blank
  std::string stubPath;  // Zip only: the self-extractor stub
};

inline constexpr char kDefaultStub[] = "sfx32gui.dat";
inline constexpr char kZipUnsupported[] = "Sorry, this command or option is not supported by 'Fake of Pakko.DLL'.";
inline constexpr char kUnZipUnsupported[] = "Sorry, this command or option is not supported by 'Fake of UnPakko.DLL'.";

// Both rewrite the response files that '@' operands name, as they meet them.
Translation TranslateZip(std::string_view commandLine);
Translation TranslateUnZip(std::string_view commandLine);

}  // namespace pakko
