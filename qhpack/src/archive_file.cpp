/*
 * Writes archives to a file on disk. PackToFile packs into a temporary file beside the target and
 * swaps it in only on success, removing the temporary on each failure path. WriteArchiveFile feeds
 * in-memory entries through MemorySource, which holds the caller's vector by reference. FileSink
 * passes each piece straight to the open temporary.
 */
#include <cstdio>

#include "platform/files.h"
#include "qhpack/writer.h"

namespace qhpack {
namespace {

class FileSink : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    // A short write counts as failure, so PackEntries stops and the temporary is later removed.
    return std::fwrite(data, 1, size, file_) == size;
  }

 private:
  std::FILE* file_;
};

class MemorySource : public EntrySource {
 public:
  explicit MemorySource(const std::vector<Entry>& entries) : entries_(entries) {}
  bool Read(std::size_t index, std::uint8_t* buffer, std::size_t size) override {
    const std::vector<std::uint8_t>& data = entries_[index].data;
    // size always equals data.size() here, because WriteArchiveFile builds each EntryInfo from the
    // entry's own data.
    for (std::size_t i = 0; i < size; ++i) buffer[i] = data[i];
    return true;
  }

 private:
  const std::vector<Entry>& entries_;
};

}  // namespace

FileOutcome PackToFile(const std::string& path, const std::vector<EntryInfo>& entries, EntrySource& source,
                       const Options& options, std::vector<std::size_t>* kept, std::string* error) {
  // Made exclusively beside the target under an unpredictable name, never through a link;
  // the target is touched only by the final rename.
  std::string temporary;
  std::FILE* file = platform::CreateTemporaryBeside(path, temporary);
  if (!file) {
    if (error) *error = "no temporary file can be made beside it";
    return FileOutcome::kFailed;
  }
  // Tokens past the memory bound go to a second temporary beside the target, made the
  // same way and read back through the handle that made it.
  std::string spillPath;
  SpillFile spill;
  // The lambdas capture path and spillPath by reference; PackEntries calls them only before this
  // function returns.
  spill.create = [&]() -> std::FILE* { return platform::CreateTemporaryBeside(path, spillPath, true); };
  spill.remove = [&] { platform::RemoveFile(spillPath); };
  FileSink sink(file);
  std::string reason;
  bool written = PackEntries(entries, source, options, sink, &spill, kept, &reason);
  // Flush and close run even after a failed pack, so the handle is closed before RemoveFile, and
  // any failing step leaves written false.
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    platform::RemoveFile(temporary);
    // An empty reason means packing succeeded but the flush or the close failed.
    if (error) *error = reason.empty() ? "it cannot be written (disk full?)" : reason;
    // Only this exact reason text from PackEntries maps to kNothingKept.
    return reason == "no entry could be read" ? FileOutcome::kNothingKept : FileOutcome::kFailed;
  }
  switch (platform::ReplaceWithTemporary(temporary, path)) {
    case platform::ReplaceResult::kReplaced: return FileOutcome::kWritten;
    case platform::ReplaceResult::kReadOnly:
      // No error text is set for kReadOnly; the existing target stays as it was.
      platform::RemoveFile(temporary);
      return FileOutcome::kReadOnly;
    case platform::ReplaceResult::kFailed: break;
  }
  platform::RemoveFile(temporary);
  if (error) *error = "it cannot be replaced";
  return FileOutcome::kFailed;
}

bool WriteArchiveFile(const std::string& path, const std::vector<Entry>& entries, const Options& options,
                      std::string* error) {
  std::vector<EntryInfo> infos;
  for (const Entry& entry : entries) infos.push_back(EntryInfo{entry.name, entry.data.size(), entry.time});
  MemorySource source(entries);
  // MemorySource never fails a read, so no entry is dropped; kReadOnly and kNothingKept both count
  // as failure.
  return PackToFile(path, infos, source, options, nullptr, error) == FileOutcome::kWritten;
}

}  // namespace qhpack
