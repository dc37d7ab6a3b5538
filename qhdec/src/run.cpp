/*
 * Runs one archive from start to end. Run opens it, defaults the output folder to the archive's
 * folder, and lets ChooseAction settle whether to extract, test or compare. It then shows the
 * opening lines and walks the archive through EntrySink, which handles each entry the filter takes
 * and reports progress. A successful walk ends with a final progress of 1000 and a summary.
 * EntrySink keeps its stop reason in result and its counts in report; Run copies report to the
 * caller even when the walk stopped.
 */
#include "qhdec/run.h"

#include <algorithm>

#include "engine/archive_walk.h"
#include "engine/messages.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "qhdec/comparison.h"
#include "qhdec/formatting.h"
#include "qhdec/output_writer.h"
#include "qhdec/paths.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

// kTestAll is chosen for every mode other than extract. kCompareAll is chosen only when the user
// refuses to overwrite but accepts a comparison.
enum class Action { kExtractAll, kTestAll, kCompareAll };

// kStop: a callback asked to stop. kFailed: an error that has already been reported.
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
  // Returns 0 when 10 hundredths or less have passed or at most 10 permille is done. For example,
  // permille 250 after 1000 cs gives 750*1000/250 = 3000 cs left.
  if (elapsedCs <= 10 || permille <= 10) return 0;
  const std::int64_t remaining = (1000 - permille) * elapsedCs / permille;
  return static_cast<std::int32_t>(std::min<std::int64_t>(remaining, INT32_MAX));
}

// Always returns kFailed, so a caller can return its result directly.
std::int32_t Say(engine::ExtractCallback& callback, bool notice, std::int32_t messageCode, const std::string& text) {
  if (notice) callback.Information(text.c_str(), &messageCode);
  else callback.Message(text.c_str(), &messageCode);
  return kFailed;
}

// Asks about existing files in extract mode. False after a refusal was reported.
bool ChooseAction(engine::ArchiveExtractor& extractor, const std::int32_t* mode, const NameFilter& filter,
                  Action& action) {
  if (*mode != kModeExtract) {
    action = Action::kTestAll;
    return true;
  }
  const engine::Directory& directory = *extractor.directory();
  const std::string folder = WithTrailingSeparator(extractor.outputFolder());
  std::int32_t existing = 0;
  std::string relative;
  for (std::int32_t i = 0; i < directory.count; ++i) {
    const std::string_view name = directory.name(i);
    platform::FileStatus status;
    // Entries that will be skipped as unsafe (behind a link too) are never written over.
    if (filter.Takes(name) && EntryHostPath(name, relative) && !platform::PathCrossesLink(folder, relative) &&
        platform::GetFileStatus(folder + relative, status))
      ++existing;
  }
  action = Action::kExtractAll;
  if (existing == 0) return true;
  engine::ExtractCallback& callback = *extractor.callback();
  std::int32_t questionCode = code::kAlreadyExists;
  const std::string overwrite = platform::Format(Localized(Text::kAlreadyExists), FormatGrouped(existing).c_str());
  // A question answering 0 means yes. A refusal of both questions ends in a notice, and Run then
  // returns kFailed.
  if (callback.Question(overwrite.c_str(), &questionCode) == 0) return true;
  questionCode = code::kCompareInstead;
  if (callback.Question(Localized(Text::kCompareInstead), &questionCode) == 0) {
    action = Action::kCompareAll;
    return true;
  }
  Say(callback, true, code::kNothingWritten, Localized(Text::kNothingWritten));
  return false;
}

// The lines before the first entry. Non-zero when a callback operation asked to stop.
std::int32_t ShowOpeningLines(engine::ArchiveExtractor& extractor, const std::string& archivePath) {
  engine::ExtractCallback& callback = *extractor.callback();
  platform::FileStatus archiveStatus;
  const std::string archiveSize =
      platform::GetFileStatus(archivePath, archiveStatus) ? FormatGroupedWide(archiveStatus.size) : "?";
  const std::string inLine =
      platform::Format("in name: %s (%s byte)", platform::ShownText(archivePath).c_str(), archiveSize.c_str());
  // The order is BeginArchive, then the "in name" line, then progress at zero. A stop at any step
  // ends the run.
  if (callback.BeginArchive(archivePath.c_str(), extractor.directoryAddress()) != 0) return kStop;
  if (callback.ShowLine(inLine.c_str()) != 0) return kStop;
  std::int32_t permille = 0;
  std::int32_t remaining = 0;
  if (callback.Progress(&permille, &remaining) != 0) return kStop;
  return 0;
}

std::int32_t ShowFolderLine(engine::ArchiveExtractor& extractor, Action action) {
  // An archive with at most one entry gets no folder line.
  if (extractor.entryCount() <= 1) return 0;
  const char* verb = action == Action::kExtractAll ? "out" : action == Action::kTestAll ? "test" : "comp";
  const std::string line =
      platform::Format("%s name: %s (%s file: %s byte)", verb, platform::ShownText(extractor.outputFolder()).c_str(),
                       FormatGrouped(extractor.entryCount()).c_str(), FormatGrouped(extractor.dataSize()).c_str());
  return extractor.callback()->ShowLine(line.c_str()) != 0 ? kStop : 0;
}

// What the walk hands each decoded entry to: writes, compares or tests it, and shows
// progress. A non-zero result of either operation stops the walk; `result` then says
// what the run returns.
class EntrySink final : public engine::WalkSink {
 public:
  EntrySink(engine::ArchiveExtractor& extractor, Action action, const NameFilter& filter, const Stopwatch& stopwatch)
      : extractor_(extractor),
        directory_(*extractor.directory()),
        callback_(*extractor.callback()),
        folder_(extractor.outputFolder()),
        action_(action),
        filter_(filter),
        stopwatch_(stopwatch) {}

  // The total passed in is ignored; the share uses extractor.totalSize(). For example, done 500000
  // of 2000000 gives 250.0 + 0.5, which is 250 permille.
  std::int32_t Progress(std::int64_t done, std::int64_t /*total*/) override {
    // The share of the whole stream, the directory included, as the figure always was.
    std::int32_t permille =
        static_cast<std::int32_t>(static_cast<double>(done) / extractor_.totalSize() * 1000.0 + 0.5);
    std::int32_t remaining = RemainingCs(permille, stopwatch_.Milliseconds() / 10);
    if (callback_.Progress(&permille, &remaining) != 0) return Stop(kStop);
    return 0;
  }

  std::int32_t Entry(std::int32_t index, const std::uint8_t* data, std::int32_t size) override {
    // Entries the filter drops are still decoded by the walk but produce no output.
    if (!filter_.Takes(directory_.name(index))) return 0;
    const std::int32_t count = directory_.count;
    if (action_ == Action::kExtractAll) {
      const engine::EntryRecord record{directory_.name(index).data(), size, directory_.times[index]};
      // A decision of 1 skips the entry, 0 writes it, and any other value stops the walk.
      const std::int32_t decision = callback_.BeginEntry(&record, &index, &count);
      if (decision == 1) return 0;
      if (decision != 0) return Stop(kStop);
      const std::int32_t written = WriteEntry(directory_, folder_, &index, data);
      // A skipped unsafe name is counted but does not stop the walk; any other non-zero result was
      // already reported by WriteEntry.
      if (written == kWriteSkipped) ++report.skipped;
      else if (written != 0) return Stop(kFailed);
      return 0;
    }
    const std::string line =
        platform::Format("%s %d/%d: ", action_ == Action::kTestAll ? "test" : "comp", index + 1, count) +
        platform::ShownStoredName(directory_.name(index)) + " (" + FormatGrouped(size) + " byte)";
    if (callback_.ShowLine(line.c_str()) != 0) return Stop(kStop);
    if (action_ == Action::kCompareAll) {
      // kCompareSkipped is counted like a skipped write; a result of 0 marks a difference.
      const std::int32_t compared = CompareEntry(directory_, folder_, &index, data);
      if (compared == kCompareFailed) return Stop(kFailed);
      if (compared == kCompareSkipped) ++report.skipped;
      if (compared == 0) report.differed = true;
    }
    return 0;
  }

  // This stays 0 unless Stop sets it.
  std::int32_t result = 0;
  RunReport report;

 private:
  // Returning 1 ends the walk; why is kept for Run to return.
  std::int32_t Stop(std::int32_t why) {
    result = why;
    return 1;
  }

  // These are references, so the sink must not outlive the extractor, filter or stopwatch it was
  // built with; only the folder is copied.
  engine::ArchiveExtractor& extractor_;
  const engine::Directory& directory_;
  engine::ExtractCallback& callback_;
  const std::string folder_;
  const Action action_;
  const NameFilter& filter_;
  const Stopwatch& stopwatch_;
};

// The closing notice: time taken and bytes per second.
void ShowSummary(engine::ArchiveExtractor& extractor, Action action, bool differed, const Stopwatch& stopwatch) {
  const std::uint32_t elapsedMs = stopwatch.Milliseconds();
  const std::uint32_t elapsedCs = elapsedMs / 10;
  const double divisor = elapsedCs == 0 ? 1.0 : static_cast<double>(elapsedCs);
  // Bytes per second: dataSize*100 over hundredths. For example, 1000000 bytes in 250 cs gives
  // 400000. Under 10 ms the divisor is 1.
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
  extractor.callback()->Information(text.c_str(), &summaryCode);
}

}  // namespace

std::int32_t Run(engine::ArchiveExtractor& extractor, const std::string& archivePath, const std::int32_t* mode,
                 const NameFilter& filter, RunReport* report) {
  const int opened = extractor.Open(archivePath);
  if (opened != 0) return opened;
  // Without a folder from the command line, entries go beside the archive.
  if (!extractor.hasOutputFolder()) extractor.SetOutputFolder(FolderPart(archivePath));

  Action action;
  if (!ChooseAction(extractor, mode, filter, action)) return kFailed;
  if (ShowOpeningLines(extractor, archivePath) != 0) return kStop;
  // The clock starts after the opening lines, so their callbacks are not timed.
  const Stopwatch stopwatch;
  if (ShowFolderLine(extractor, action) != 0) return kStop;

  EntrySink sink(extractor, action, filter, stopwatch);
  // For example, totalSize 5000000 gives a step of 50000; 1000000 would give 10000, which is
  // raised to 20000.
  const std::int32_t step = std::max(extractor.totalSize() / 100, kMinimumStep);
  const engine::WalkResult walked = engine::WalkArchive(extractor, sink, step);
  // The report is copied before the status checks, so skips and differences reach the caller even
  // after a stop.
  if (report != nullptr) *report = sink.report;
  engine::ExtractCallback& callback = *extractor.callback();
  if (walked.status == engine::WalkStatus::kStopped) return sink.result;
  if (walked.status == engine::WalkStatus::kFailed) {
    // The out-of-memory text shows the directory's maxSize, with a negative value shown as 0.
    if (walked.failureCode == engine::code::kNoMemory)
      return Say(callback, false, walked.failureCode,
                 platform::Format(engine::EngineText(walked.failureCode),
                                  FormatGrouped(std::max(extractor.directory()->maxSize, 0)).c_str()));
    return Say(callback, false, walked.failureCode, engine::EngineText(walked.failureCode));
  }

  std::int32_t permille = 1000;
  std::int32_t remaining = 0;
  // The final progress of 1000 is sent only after a complete walk; a stop here skips the summary.
  if (callback.Progress(&permille, &remaining) != 0) return kStop;
  ShowSummary(extractor, action, sink.report.differed, stopwatch);
  return 0;
}

}  // namespace qhdec
