// A file that is being written and that disappears unless it is kept.
//
// The bytes go to a temporary file made new beside the target under a short unpredictable
// name; Keep renames it over the target in one step (keeping an existing file's permission
// bits), so an existing file is never lost to a write that fails half way, and a file the
// user could not write is never replaced. Discard (also the destructor) closes and deletes
// the temporary file.
#pragma once

#include <cstdio>
#include <string>

namespace qhdec {

class OutputFile {
 public:
  explicit OutputFile(std::string targetPath);
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  // True when all `size` bytes were written.
  bool Write(const void* data, std::size_t size);
  enum class KeepResult { kKept, kNotWritten, kNotReplaced };
  // Closes the file and puts it at the target path. On failure nothing is left behind:
  // kNotWritten when the last bytes could not be flushed, kNotReplaced when the target
  // cannot or may not be replaced (a file the user could not write, a locked file, a
  // folder of that name).
  KeepResult Keep();
  void Discard();

 private:
  std::string target_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

}  // namespace qhdec
