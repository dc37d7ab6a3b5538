// Every text the qhpack tool shows, in English and Japanese (CP932). Texts with %s take
// the arguments named beside them.
#pragma once

namespace qhpack {

struct PackTexts {
  const char* usage;            // the usage block, ending in a line feed
  const char* illegalOption;    // %s: the argument
  // Inputs left out; each names the path as the user wrote it (or as found in a folder).
  const char* notFound;         // %s: path
  const char* cannotRead;       // %s: path
  const char* changedWhileRead; // %s: path
  const char* danglingLink;     // %s: path
  const char* notRegular;       // %s: path, %s: what it is (kindFifo, kindSocket, ...)
  const char* kindFifo;
  const char* kindSocket;
  const char* kindDevice;
  const char* kindOther;
  const char* noCp932Form;      // %s: path
  const char* folderUnreadable; // %s: path
  const char* linkSkipped;      // %s: path of a link to a folder inside a folder
  const char* nameSkipped;      // %s: a file name holding a backslash
  const char* duplicateSkipped; // %s: stored name
  const char* archiveSkipped;   // %s: path
  // What the archive will not keep: %s count, %s the first few names.
  const char* lossEmptyFolders;
  const char* lossClampedTimes;
  const char* lossFollowedLinks;
  const char* lossModeBits;
  // Failures: nothing is written.
  const char* tooLarge;         // %s: path
  const char* nothingToStore;
  const char* stubUnreadable;   // %s: path
  const char* stubTooLarge;     // %s: path, %s: the limit in MB
  const char* notAnArchive;     // %s: archive path
  const char* targetNotAFile;   // %s: archive path
  const char* targetReadOnly;   // %s: archive path
  const char* passwordPrompt;
  const char* passwordAgain;
  const char* passwordEmpty;
  const char* passwordMismatch;
  const char* writeFailed;      // %s: archive path, %s: reason
  // Progress and results.
  const char* progressLine;     // %s: percent, %s: path
  const char* summary;          // %s: file count, %s: bytes in, %s: archive bytes, %s: archive path
  const char* skippedSummary;   // %s: count of inputs left out
  const char* passwordNotCp932; // the password has characters with no CP932 form
};

// The texts as the console takes them (host text; the catalogues are CP932).
PackTexts InHostText(const PackTexts& texts);

const PackTexts& EnglishTexts();
const PackTexts& JapaneseTexts();

// Largest stub (-s) read, in MB.
constexpr int kStubLimitMb = 64;

}  // namespace qhpack
