// Joining a stub program image and a ZIP archive into a self-extracting program.
#pragma once

#include <functional>
#include <string>

#include "pakko/call.h"

namespace pakko {

// Shows one message to the user (owner window, text, caption, message-box style).
using ShowMessage = std::function<int(Window, const std::string&, const std::string&, unsigned int)>;

inline constexpr char kSelfExtractorCaption[] = "fPAKKO";
inline constexpr std::size_t kSearchBufferSize = 260;
inline constexpr std::size_t kCopyBufferSize = 1024;

// `archivePiece` as the command line gave it (quotes and a trailing blank allowed).
// Writes <archive base>.exe = stub bytes + archive bytes and deletes the archive.
// Returns 0 on success and -1 on every failure, each shown through `show` first.
// A read error never deletes the archive and removes the unfinished program file.
int BuildSelfExtractor(Window owner, const std::string& archivePiece, const std::string& stubPath,
                       const ShowMessage& show);

}  // namespace pakko
