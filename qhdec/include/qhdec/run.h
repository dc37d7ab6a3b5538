// The extraction run: extract, test or compare every entry of one archive.
#pragma once

#include <cstdint>
#include <string>

#include "engine/archive.h"
#include "qhdec/name_pattern.h"

namespace qhdec {

// What the run options ask for.
inline constexpr std::int32_t kModeExtract = 0;
inline constexpr std::int32_t kModeTest = 1;
inline constexpr std::int32_t kModeList = 2;  // the run treats it as a test

// What a run found beyond its result.
struct RunReport {
  bool differed = false;      // a comparison found a difference (and the user went on)
  std::int32_t skipped = 0;   // entries skipped because their names are unsafe
};

// Opens the archive and carries it through one run: asks before writing over existing
// files (or offers to compare them instead), decodes the entries batch by batch with
// progress and an estimate of the time left, writes, tests or compares each entry that
// `filter` takes and ends with a summary of time and speed. An entry whose name is unsafe
// is reported, skipped and counted in `report`; the run goes on. 0 when the job ran to
// its end (a comparison that found differences included); -1 after a reported error or
// refusal; -2 when a callback operation asked to stop.
std::int32_t Run(engine::ArchiveExtractor& extractor, const std::string& archivePath, const std::int32_t* mode,
                 const NameFilter& filter = {}, RunReport* report = nullptr);

}  // namespace qhdec
