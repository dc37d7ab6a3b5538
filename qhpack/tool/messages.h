// Every text the qhpack tool shows, in English and Japanese (CP932). Texts with %s take
// the arguments named beside them.
#pragma once

namespace qhpack {

struct PackTexts {
  const char* usage;            // the usage block, ending in a line feed
  const char* illegalOption;    // %s: the argument
  const char* notFound;         // %s: path
  const char* cannotRead;       // %s: path
  const char* tooLarge;         // %s: path
  const char* linkSkipped;      // %s: path of a link to a folder inside a folder
  const char* nameSkipped;      // %s: a file name holding a backslash
  const char* duplicateSkipped; // %s: stored name
  const char* archiveSkipped;   // %s: path
  const char* nothingToStore;
  const char* stubUnreadable;   // %s: path
  const char* passwordPrompt;
  const char* passwordAgain;
  const char* passwordEmpty;
  const char* passwordMismatch;
  const char* writeFailed;      // %s: archive path, %s: reason
  const char* entryLine;        // %s: stored name, %s: size
  const char* summary;          // %s: file count, %s: bytes in, %s: archive bytes, %s: archive path
  const char* nameNotStorable;  // %s: path whose name has characters without a CP932 form
  const char* passwordNotCp932; // the password has characters without a CP932 form
};

// The texts as the console takes them (host text; the catalogues are CP932).
PackTexts InHostText(const PackTexts& texts);

const PackTexts& EnglishTexts();
const PackTexts& JapaneseTexts();

}  // namespace qhpack
