#include <cstdio>

#include "platform/files.h"
#include "qhpack/writer.h"

namespace qhpack {
namespace {

// A name next to `path` that is not in use yet, so that an existing file is never touched.
bool TemporaryNameFor(const std::string& path, std::string& name) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = path + ".tmp" + std::to_string(attempt);
    platform::FileStatus status;
    if (!platform::GetFileStatus(name, status)) return true;
  }
  return false;
}

}  // namespace

bool WriteArchiveFile(const std::string& path, const std::vector<Entry>& entries, const Options& options,
                      std::string* error) {
  std::vector<std::uint8_t> bytes;
  if (!WriteArchive(entries, options, bytes, error)) return false;

  std::string temporary;
  if (!TemporaryNameFor(path, temporary)) {
    if (error) *error = "no temporary file name is free next to " + path;
    return false;
  }
  std::FILE* file = platform::OpenFile(temporary, "wb");
  if (!file) {
    if (error) *error = "cannot create " + temporary;
    return false;
  }
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    platform::RemoveFile(temporary);
    if (error) *error = "cannot write " + temporary + " (disk full?)";
    return false;
  }
  if (!platform::RenameReplacing(temporary, path)) {
    platform::RemoveFile(temporary);
    if (error) *error = "cannot replace " + path;
    return false;
  }
  return true;
}

}  // namespace qhpack
