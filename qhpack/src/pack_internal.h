// PackEntries with its memory bound for tokens given, so that tests can send every token
// through the temporary file.
#pragma once

#include <cstddef>

#include "qhpack/writer.h"

namespace qhpack {

bool PackEntriesWithTokenMemory(const std::vector<EntryInfo>& entries, EntrySource& source, const Options& options,
                                ByteSink& sink, const SpillFile* spill, std::size_t tokensInMemory,
                                std::vector<std::size_t>* kept, std::string* error);

}  // namespace qhpack
