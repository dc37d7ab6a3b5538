/*
 * Walks the command-line inputs, recursing into folders, and turns each readable regular file into
 * an entry with its CP932 stored name, size and clamped time. The host path goes at the same
 * index. Each problem goes to the report callback: a skipped input is counted and the walk goes
 * on, and only the size limit ends it with false. Lost details are gathered per kind.
 * ReadListedFile later reads one listed file back and refuses it if it changed since.
 */
#include "qhpack/tool/input_files.h"

#include <cstdio>
#include <limits>
#include <set>

#include "qhpack/tool/host_files.h"
#include "platform/files.h"
#include "platform/text.h"
#include "qhpack/tool/stored_name.h"

namespace qhpack {
namespace {

// Limit on the running total of sizes and per-entry overhead: the largest int32_t value.
constexpr std::uint64_t kMaxTotal = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
// Extraction creates files with the default mode (0666 less the usual umask).
constexpr std::uint32_t kRestoredMode = 0644;

std::string Say(const char* format, const std::string& path) { return platform::Format(format, ShownPath(path).c_str()); }

class Collector {
 public:
  Collector(const std::string& archivePath, const PackTexts& texts, CollectedInputs& inputs,
            const std::function<void(const InputProblem&)>& report)
      : archivePath_(LexicalPath(archivePath)), texts_(texts), inputs_(inputs), report_(report) {}

  bool AddArgument(const std::string& path) {
    std::string stored;
    if (!StoredNameOfArgument(path, stored)) return Skip(Say(texts_.noCp932Form, path));
    const InputStatus status = ExamineInput(path);
    if (status.kind == InputKind::kFolder) {
      // A folder reached through a link named on the command line is followed, and the loss is
      // recorded.
      if (status.viaLink) inputs_.losses.Add(LossKind::kFollowedLink, ShownPath(path));
      return AddFolder(path, stored);
    }
    // For anything but a folder, an empty stored name leaves nothing to store the file under, so
    // it is reported as not found.
    if (stored.empty()) return Skip(Say(texts_.notFound, path));
    return AddFile(path, stored, status);
  }

 private:
  bool AddFolder(const std::string& path, const std::string& stored) {
    std::vector<std::string> names;
    if (!ListInputFolder(path, names)) return Skip(Say(texts_.folderUnreadable, path));
    // An empty folder yields no entry, so it is noted as a loss.
    if (names.empty()) inputs_.losses.Add(LossKind::kEmptyFolder, ShownPath(path));
    for (const std::string& name : names) {
      const std::string childPath = JoinInputPath(path, name);
      std::string component;
      if (!StoredComponent(name, component)) {
        if (!Skip(Say(texts_.noCp932Form, childPath))) return false;
        continue;
      }
      // Stored names put '\' between folders, so a component holding one would read as a deeper
      // path.
      if (HasSeparator(component)) {
        if (!Skip(Say(texts_.nameSkipped, childPath))) return false;
        continue;
      }
      // A folder with an empty stored name puts its children at the archive's root.
      const std::string childStored = stored.empty() ? component : stored + '\\' + component;
      const InputStatus status = ExamineInput(childPath);
      bool ok;
      // Inside a walk, links to folders are not followed, so a link cannot lead the walk back into
      // a folder it is already in.
      if (status.kind == InputKind::kFolder && status.viaLink) ok = Skip(Say(texts_.linkSkipped, childPath));
      else if (status.kind == InputKind::kFolder) ok = AddFolder(childPath, childStored);
      else ok = AddFile(childPath, childStored, status);
      // Skip always returns true, so only AddFile's size limit ends the walk here.
      if (!ok) return false;
    }
    return true;
  }

  bool AddFile(const std::string& path, const std::string& stored, const InputStatus& status) {
    switch (status.kind) {
      case InputKind::kMissing: return Skip(Say(texts_.notFound, path));
      case InputKind::kDanglingLink: return Skip(Say(texts_.danglingLink, path));
      case InputKind::kFifo: return NotRegular(path, texts_.kindFifo);
      case InputKind::kSocket: return NotRegular(path, texts_.kindSocket);
      case InputKind::kDevice: return NotRegular(path, texts_.kindDevice);
      case InputKind::kOther: return NotRegular(path, texts_.kindOther);
      case InputKind::kFolder:
      case InputKind::kRegular: break;
    }
    // The archive being written is left out with a notice, which does not count as a skipped
    // input.
    if (LexicalPath(path) == archivePath_) {
      report_(InputProblem{InputProblem::kNotice, Say(texts_.archiveSkipped, path)});
      return true;
    }
    // Names are compared after conversion, so when two host paths give the same stored name, only
    // the first is kept.
    if (!names_.insert(stored).second) return Skip(Say(texts_.duplicateSkipped, path));
    // Opened once here, so that a file the user may not read is named before any packing;
    // only regular files get this far, so nothing can block.
    std::FILE* probe = platform::OpenFile(path, "rb");
    if (!probe) return Skip(Say(texts_.cannotRead, path));
    std::fclose(probe);

    const auto size = static_cast<std::uint64_t>(status.size < 0 ? 0 : status.size);
    // A negative size counts as zero. Each entry adds its size, eight bytes more, and its name
    // plus one byte: a 100-byte file stored as 'a.txt' adds 114.
    total_ += size + 8 + stored.size() + 1;
    if (total_ > kMaxTotal) {
      report_(InputProblem{InputProblem::kFatal, Say(texts_.tooLarge, path)});
      return false;
    }
    EntryInfo entry;
    entry.name = stored;
    entry.size = size;
    entry.time = ClampTime(status.time, path);
    if (status.viaLink) inputs_.losses.Add(LossKind::kFollowedLink, ShownPath(path));
    // Any mode other than kRestoredMode would not come back on extraction, so it is noted.
    if (status.modeKnown && status.mode != kRestoredMode) inputs_.losses.Add(LossKind::kModeBits, ShownPath(path));
    inputs_.entries.push_back(std::move(entry));
    // entries and paths grow together, so an entry's index also finds its host path.
    inputs_.paths.push_back(path);
    return true;
  }

  std::int32_t ClampTime(std::int64_t time, const std::string& path) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    // Times outside the int32_t range are pinned to the nearest end and recorded, so 2147483648
    // becomes 2147483647.
    if (time >= low && time <= high) return static_cast<std::int32_t>(time);
    inputs_.losses.Add(LossKind::kClampedTime, ShownPath(path));
    return static_cast<std::int32_t>(time < low ? low : high);
  }

  bool NotRegular(const std::string& path, const char* what) {
    return Skip(platform::Format(texts_.notRegular, ShownPath(path).c_str(), what));
  }

  // Always true: a skipped input never ends the walk.
  bool Skip(std::string text) {
    ++inputs_.skipped;
    report_(InputProblem{InputProblem::kSkipped, std::move(text)});
    return true;
  }

  std::string archivePath_;
  const PackTexts& texts_;
  CollectedInputs& inputs_;
  const std::function<void(const InputProblem&)>& report_;
  std::set<std::string> names_;
  std::uint64_t total_ = 0;
};

}  // namespace

bool CollectInputs(const std::vector<std::string>& paths, const std::string& archivePath, const PackTexts& texts,
                   CollectedInputs& inputs, const std::function<void(const InputProblem&)>& report) {
  Collector collector(archivePath, texts, inputs, report);
  // The first false, which comes only from the size limit, stops the whole collection.
  for (const std::string& path : paths)
    if (!collector.AddArgument(path)) return false;
  return true;
}

bool ReadListedFile(const std::string& path, std::uint8_t* buffer, std::size_t size, const PackTexts& texts,
                    std::string& problem) {
  // Looked at again first: a file replaced by a FIFO since it was listed must not be opened.
  const InputStatus status = ExamineInput(path);
  if (status.kind == InputKind::kMissing) {
    problem = Say(texts.notFound, path);
    return false;
  }
  // Anything but a regular file now, a folder included, counts as changed.
  if (status.kind != InputKind::kRegular) {
    problem = Say(texts.changedWhileRead, path);
    return false;
  }
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) {
    problem = Say(texts.cannotRead, path);
    return false;
  }
  // A size of zero reads nothing; the fgetc below then shows whether the file has gained bytes.
  const std::size_t got = size ? std::fread(buffer, 1, size, file) : 0;
  const bool failed = std::ferror(file) != 0;
  // Exactly the listed size: one byte more means the file grew, and is not read further.
  const bool longer = !failed && got == size && std::fgetc(file) != EOF;
  std::fclose(file);
  if (failed) {
    problem = Say(texts.cannotRead, path);
    return false;
  }
  // Fewer bytes than listed also means the file changed meanwhile.
  if (got != size || longer) {
    problem = Say(texts.changedWhileRead, path);
    return false;
  }
  return true;
}

}  // namespace qhpack
