#include "qhdec/run.h"

#include <algorithm>

#include "engine/messages.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/system.h"
#include "platform/text.h"
#include "qhdec/comparison.h"
#include "qhdec/formatting.h"
#include "qhdec/output_writer.h"
#include "qhdec/paths.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

enum class Action { kExtractAll, kTestAll, kCompareAll };

constexpr std::int32_t kStop = -2;
constexpr std::int32_t kFailed = -1;

// Progress is reported once per chunk: a hundredth of the archive, at least this much.
constexpr std::int32_t kMinimumStep = 20000;

class Stopwatch {
 public:
  Stopwatch() : start_(platform::MilliCounter()) {}
  // The counter wraps at 2^32; the unsigned difference stays right across the wrap.
  std::uint32_t Milliseconds() const { return platform::MilliCounter() - start_; }

 private:
  std::uint32_t start_;
};

// Hundredths of a second left: the part not done yet at the speed so far. 64-bit, so
// runs of many hours do not overflow; the result is capped at what the console shows.
std::int32_t RemainingCs(std::int32_t permille, std::int64_t elapsedCs) {
  if (elapsedCs <= 10 || permille <= 10) return 0;
  const std::int64_t remaining = (1000 - permille) * elapsedCs / permille;
  return static_cast<std::int32_t>(std::min<std::int64_t>(remaining, INT32_MAX));
}

std::int32_t Say(engine::ExtractCallback& callback, bool notice, std::int32_t messageCode, const std::string& text) {
  if (notice) callback.Information(text.c_str(), &messageCode);
  else callback.Message(text.c_str(), &messageCode);
  return kFailed;
}

// Asks about existing files in extract mode. False after a refusal was reported.
bool ChooseAction(engine::ArchiveExtractor& extractor, const std::int32_t* mode, Action& action) {
  if (*mode != kModeExtract) {
    action = Action::kTestAll;
    return true;
  }
  const engine::Directory& directory = *extractor.directory();
  const std::string folder = WithTrailingSeparator(extractor.outputFolder());
  std::int32_t existing = 0;
  for (std::int32_t i = 0; i < directory.count; ++i) {
    const std::string name(directory.name(i));
    platform::FileStatus status;
    if (!IsUnsafeEntryName(name) && platform::GetFileStatus(folder + platform::HostPathFromCp932(name), status))
      ++existing;
  }
  action = Action::kExtractAll;
  if (existing == 0) return true;
  engine::ExtractCallback& callback = *extractor.callback();
  std::int32_t questionCode = code::kAlreadyExists;
  const std::string overwrite = platform::Format(Localized(Text::kAlreadyExists), FormatGrouped(existing).c_str());
  if (callback.Question(overwrite.c_str(), &questionCode) == 0) return true;
  questionCode = code::kCompareInstead;
  if (callback.Question(Localized(Text::kCompareInstead), &questionCode) == 0) {
    action = Action::kCompareAll;
    return true;
  }
  Say(callback, true, code::kNothingWritten, Localized(Text::kNothingWritten));
  return false;
}

}  // namespace

std::int32_t Run(engine::ArchiveExtractor& extractor, const std::string& archivePath, const std::int32_t* mode) {
  const int opened = extractor.Open(archivePath);
  if (opened != 0) return opened;
  if (!extractor.hasOutputFolder()) extractor.SetOutputFolder(FolderPart(archivePath));
  const std::string folder = extractor.outputFolder();
  engine::ExtractCallback& callback = *extractor.callback();
  const engine::Directory& directory = *extractor.directory();
  engine::BlockDecoder& decoder = *extractor.decoder();

  Action action;
  if (!ChooseAction(extractor, mode, action)) return kFailed;

  const std::int32_t bufferSize = std::max(directory.maxSize, 0);
  const platform::LargeBuffer buffer(static_cast<std::size_t>(bufferSize));
  if (buffer.data() == nullptr)
    return Say(callback, false, engine::code::kNoMemory,
               platform::Format(engine::EngineText(engine::code::kNoMemory), FormatGrouped(bufferSize).c_str()));

  // Opening lines.
  platform::FileStatus archiveStatus;
  const std::string archiveSize =
      platform::GetFileStatus(archivePath, archiveStatus) ? FormatGroupedWide(archiveStatus.size) : "?";
  const std::string inLine = platform::Format("in name: %s (%s byte)", archivePath.c_str(), archiveSize.c_str());
  if (callback.BeginArchive(archivePath.c_str(), extractor.directoryAddress()) != 0) return kStop;
  if (callback.ShowLine(inLine.c_str()) != 0) return kStop;
  std::int32_t permille = 0;
  std::int32_t remaining = 0;
  if (callback.Progress(&permille, &remaining) != 0) return kStop;
  const Stopwatch stopwatch;
  const std::int32_t count = directory.count;
  if (extractor.entryCount() > 1) {
    const char* verb = action == Action::kExtractAll ? "out" : action == Action::kTestAll ? "test" : "comp";
    const std::string line =
        platform::Format("%s name: %s (%s file: %s byte)", verb, folder.c_str(),
                         FormatGrouped(extractor.entryCount()).c_str(), FormatGrouped(extractor.dataSize()).c_str());
    if (callback.ShowLine(line.c_str()) != 0) return kStop;
  }

  // Batches: as many consecutive entries as the buffer holds, decoded in chunks.
  const std::int32_t totalSize = extractor.totalSize();
  const std::int32_t step = std::max(totalSize / 100, kMinimumStep);
  std::int64_t done = 0;
  bool differed = false;
  std::int32_t next = 0;
  while (next < count) {
    const std::int32_t first = next;
    std::int32_t batchSize = 0;
    next = engine::NextBatch(directory, first, bufferSize, &batchSize);
    if (next <= first) {  // a batch always takes at least one entry; anything else is damage
      return Say(callback, false, engine::code::kBadReference, engine::EngineText(engine::code::kBadReference));
    }
    decoder.SetOutput(buffer.data(), batchSize);
    for (std::int64_t k = 0; k * step < batchSize; ++k) {
      const std::int64_t position = done + k * step;
      permille = static_cast<std::int32_t>(static_cast<double>(position) / totalSize * 1000.0 + 0.5);
      remaining = RemainingCs(permille, stopwatch.Milliseconds() / 10);
      if (callback.Progress(&permille, &remaining) != 0) return kStop;
      const int decoded = decoder.DecodeUpTo((k + 1) * step);
      if (decoded != 0) {
        const std::int32_t failure = engine::DecodeFailureCode(decoded);
        return Say(callback, false, failure, engine::EngineText(failure));
      }
    }
    done += batchSize;

    std::int64_t offset = 0;
    for (std::int32_t e = first; e < next; ++e) {
      const std::int32_t size = directory.sizes[e];
      const std::uint8_t* data = buffer.data() + offset;
      offset += size;
      if (action == Action::kExtractAll) {
        const engine::EntryRecord record{directory.name(e).data(), size, directory.times[e]};
        const std::int32_t decision = callback.BeginEntry(&record, &e, &count);
        if (decision == 1) continue;
        if (decision != 0) return kStop;
        if (WriteEntry(directory, folder, &e, data) != 0) return kFailed;
        continue;
      }
      const std::string line = platform::Format("%s %d/%d: %s (%s byte)", action == Action::kTestAll ? "test" : "comp",
                                                e + 1, count, platform::ShownStoredName(directory.name(e)).c_str(),
                                                FormatGrouped(size).c_str());
      if (callback.ShowLine(line.c_str()) != 0) return kStop;
      if (action == Action::kCompareAll) {
        const std::int32_t compared = CompareEntry(directory, folder, &e, data);
        if (compared == kCompareFailed) return kFailed;
        if (compared == 0) differed = true;
      }
    }
  }

  permille = 1000;
  remaining = 0;
  if (callback.Progress(&permille, &remaining) != 0) return kStop;

  // Summary: time taken and bytes per second.
  const std::uint32_t elapsedMs = stopwatch.Milliseconds();
  const std::uint32_t elapsedCs = elapsedMs / 10;
  const double divisor = elapsedCs == 0 ? 1.0 : static_cast<double>(elapsedCs);
  const auto rate = static_cast<std::int64_t>(static_cast<double>(extractor.dataSize()) * 100.0 / divisor);
  const std::string seconds = platform::Format("%2.2f", elapsedMs * 0.001);
  Text summary = Text::kExtractDone;
  std::int32_t summaryCode = code::kExtractDone;
  if (action == Action::kTestAll) {
    summary = Text::kTestDone;
    summaryCode = code::kTestDone;
  } else if (action == Action::kCompareAll) {
    summary = differed ? Text::kCompareDiffer : Text::kCompareMatch;
    summaryCode = differed ? code::kCompareDiffer : code::kCompareMatch;
  }
  const std::string text = platform::Format(Localized(summary), seconds.c_str(), FormatGroupedWide(rate).c_str());
  callback.Information(text.c_str(), &summaryCode);
  return 0;
}

}  // namespace qhdec
