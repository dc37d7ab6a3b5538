/*
 * Turns the paths given on the command line into Entries, each with a CP932 stored name, a clamped
 * time and its full contents. CollectEntries feeds every path to one Collector. The Collector
 * recurses through folders in AddFolder and sends every file through AddFile. Its name set and
 * running byte total span all paths, so duplicates and the size cap are judged across the whole
 * command line. Each problem goes to the report callback, either as a notice, after which the file
 * is skipped and the run goes on, or as a fatal one, which makes every caller return false at
 * once.
 */
#include "input_files.h"

#include <cstdio>
#include <limits>
#include <set>

#include "platform/directory_listing.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/text.h"
#include "stored_name.h"

namespace qhpack {
namespace {

// Total data above INT32_MAX bytes, summed over all entries, is fatal.
constexpr std::uint64_t kMaxTotal = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

std::string JoinPath(const std::string& folder, const std::string& name) {
  return platform::hostpath::Join(folder, name);
}

// A time of 2^31, for example, becomes 2147483647 instead of wrapping to a negative value.
std::int32_t ClampTime(std::int64_t time) {
  if (time < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (time > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(time);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& data) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) return false;
  data.clear();
  std::uint8_t buffer[65536];
  bool ok = true;
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    data.insert(data.end(), buffer, buffer + got);
    // A short read means end of file or an error; ferror tells the two apart.
    if (got < sizeof buffer) {
      ok = !std::ferror(file);
      break;
    }
    // This returns true with part of the file once more than kMaxTotal bytes are held. AddFile
    // then finds total_ over the cap and reports tooLarge, so an oversized file is never read to
    // its end.
    if (data.size() > kMaxTotal) break;  // the caller reports it as too large
  }
  std::fclose(file);
  return ok;
}

class Collector {
 public:
  Collector(const std::string& skipPath, const PackTexts& texts, std::vector<Entry>& entries,
            const std::function<void(const InputProblem&)>& report)
      : skipPath_(skipPath), texts_(texts), entries_(entries), report_(report) {}

  bool Add(const std::string& path) {
    platform::FileStatus status;
    // Existence is checked on the host path before its name is converted.
    if (!platform::GetFileStatus(path, status)) return Fatal(texts_.notFound, path);
    // Host path -> CP932 name; one that has no CP932 form is named and skipped, never
    // stored as some other name.
    std::string cp932Path;
    if (!platform::Cp932PathFromHost(path, cp932Path)) {
      Notice(texts_.nameNotStorable, path);
      return true;
    }
    const std::string stored = StoredName(cp932Path);
    if (status.isFolder) return AddFolder(path, stored);
    // A path that reduces to nothing, such as "." or "C:\", is allowed for a folder, whose
    // children are then stored at the root, but not for a file.
    if (stored.empty()) return Fatal(texts_.notFound, path);
    return AddFile(path, stored, status);
  }

 private:
  bool AddFolder(const std::string& path, const std::string& stored) {
    std::vector<platform::FolderItem> items;
    if (!platform::ListFolder(path, items)) return Fatal(texts_.cannotRead, path);
    for (const platform::FolderItem& item : items) {
      const std::string childPath = JoinPath(path, item.name);
      std::string name;
      if (!platform::Cp932PathFromHost(item.name, name)) {
        Notice(texts_.nameNotStorable, childPath);
        continue;
      }
      // Children of a folder whose stored name is empty get no prefix and no leading '\'.
      const std::string childStored = stored.empty() ? name : stored + '\\' + name;
      // A converted name holding '\' or '/' would split into extra folder levels in the archive,
      // so it is skipped with a notice.
      if (HasSeparator(name)) {
        Notice(texts_.nameSkipped, childPath);
        continue;
      }
      // Only folder links met inside a folder are skipped. Add checks no link flag, so a folder
      // link named on the command line is followed.
      if (item.isFolder && item.isLink) {
        Notice(texts_.linkSkipped, childPath);
        continue;
      }
      if (item.isFolder) {
        if (!AddFolder(childPath, childStored)) return false;
        continue;
      }
      platform::FileStatus status;
      if (!platform::GetFileStatus(childPath, status)) return Fatal(texts_.cannotRead, childPath);
      if (!AddFile(childPath, childStored, status)) return false;
    }
    return true;
  }

  bool AddFile(const std::string& path, const std::string& stored, const platform::FileStatus& status) {
    // The archive being written is left out when its path and this one agree after LexicalPath.
    if (!skipPath_.empty() && LexicalPath(path) == LexicalPath(skipPath_)) {
      Notice(texts_.archiveSkipped, path);
      return true;
    }
    // The first file to claim a stored name keeps it. A later one is a notice, and it is rejected
    // before it is read.
    if (!names_.insert(stored).second) {
      Notice(texts_.duplicateSkipped, stored);
      return true;
    }
    Entry entry;
    entry.name = stored;
    entry.time = ClampTime(status.modifiedTime);
    if (!ReadWholeFile(path, entry.data)) return Fatal(texts_.cannotRead, path);
    total_ += entry.data.size();
    if (total_ > kMaxTotal) return Fatal(texts_.tooLarge, path);
    entries_.push_back(std::move(entry));
    return true;
  }

  bool Fatal(const char* format, const std::string& path) {
    report_(InputProblem{true, platform::Format(format, path.c_str())});
    return false;
  }
  void Notice(const char* format, const std::string& path) {
    report_(InputProblem{false, platform::Format(format, path.c_str())});
  }

  // These reference members bind the constructor's arguments, so a Collector must not outlive
  // them; CollectEntries keeps it local.
  const std::string& skipPath_;
  const PackTexts& texts_;
  std::vector<Entry>& entries_;
  const std::function<void(const InputProblem&)>& report_;
  std::set<std::string> names_;
  std::uint64_t total_ = 0;
};

}  // namespace

bool CollectEntries(const std::vector<std::string>& paths, const std::string& skipPath, const PackTexts& texts,
                    std::vector<Entry>& entries, const std::function<void(const InputProblem&)>& report) {
  Collector collector(skipPath, texts, entries, report);
  for (const std::string& path : paths)
    if (!collector.Add(path)) return false;
  return true;
}

}  // namespace qhpack
