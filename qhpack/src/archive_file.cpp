#include <cstdio>

#include "platform/files.h"
#include "qhpack/writer.h"

namespace qhpack {
namespace {

// A name next to `path` that is not in use yet, so that an existing file is never touched.
bool TemporaryNameFor(const std::string& path, const char* kind, std::string& name) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = path + kind + std::to_string(attempt);
    platform::FileStatus status;
    if (!platform::GetFileStatus(name, status)) return true;
  }
  return false;
}

class FileSink : public ByteSink {
 public:
  explicit FileSink(std::FILE* file) : file_(file) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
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
    for (std::size_t i = 0; i < size; ++i) buffer[i] = data[i];
    return true;
  }

 private:
  const std::vector<Entry>& entries_;
};

}  // namespace

FileOutcome PackToFile(const std::string& path, const std::vector<EntryInfo>& entries, EntrySource& source,
                       const Options& options, std::vector<std::size_t>* kept, std::string* error) {
  std::string temporary;
  if (!TemporaryNameFor(path, ".tmp", temporary)) {
    if (error) *error = "no temporary file name is free next to " + path;
    return FileOutcome::kFailed;
  }
  std::FILE* file = platform::OpenFile(temporary, "wb");
  if (!file) {
    if (error) *error = "cannot create " + temporary;
    return FileOutcome::kFailed;
  }
  std::string spillPath;
  SpillFile spill;
  spill.create = [&]() -> std::FILE* {
    if (!TemporaryNameFor(path, ".spill", spillPath)) return nullptr;
    return platform::OpenFile(spillPath, "w+b");
  };
  spill.remove = [&] { platform::RemoveFile(spillPath); };
  FileSink sink(file);
  std::string reason;
  bool written = PackEntries(entries, source, options, sink, &spill, kept, &reason);
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    platform::RemoveFile(temporary);
    if (error) *error = reason.empty() ? "cannot write " + temporary + " (disk full?)" : reason;
    return reason == "no entry could be read" ? FileOutcome::kNothingKept : FileOutcome::kFailed;
  }
  if (!platform::RenameReplacing(temporary, path)) {
    platform::RemoveFile(temporary);
    if (error) *error = "cannot replace " + path;
    return FileOutcome::kFailed;
  }
  return FileOutcome::kWritten;
}

bool WriteArchiveFile(const std::string& path, const std::vector<Entry>& entries, const Options& options,
                      std::string* error) {
  std::vector<EntryInfo> infos;
  for (const Entry& entry : entries) infos.push_back(EntryInfo{entry.name, entry.data.size(), entry.time});
  MemorySource source(entries);
  return PackToFile(path, infos, source, options, nullptr, error) == FileOutcome::kWritten;
}

}  // namespace qhpack
