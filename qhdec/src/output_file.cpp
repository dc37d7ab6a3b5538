#include "qhdec/output_file.h"

#include "platform/files.h"

namespace qhdec {

OutputFile::OutputFile(std::string targetPath) : target_(std::move(targetPath)) {
  // Made new and exclusively beside the target, never through a link planted under its name.
  file_ = platform::CreateTemporaryBeside(target_, temporary_);
  if (file_ == nullptr) temporary_.clear();
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (file_ == nullptr) return false;
  return size == 0 || std::fwrite(data, 1, size, file_) == size;
}

OutputFile::KeepResult OutputFile::Keep() {
  if (file_ == nullptr) return KeepResult::kNotWritten;
  const bool flushed = std::fclose(file_) == 0;
  file_ = nullptr;
  KeepResult result = KeepResult::kKept;
  if (!flushed) {
    result = KeepResult::kNotWritten;
  } else {
    // A file the user could not write is not replaced, though the folder would allow it.
    switch (platform::ReplaceWithTemporary(temporary_, target_)) {
      case platform::ReplaceResult::kReplaced:
        break;
      case platform::ReplaceResult::kReadOnly:
      case platform::ReplaceResult::kFailed:
        result = KeepResult::kNotReplaced;
        break;
    }
  }
  if (result != KeepResult::kKept) platform::RemoveFile(temporary_);
  temporary_.clear();
  return result;
}

void OutputFile::Discard() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
  platform::RemoveFile(temporary_);
  temporary_.clear();
}

}  // namespace qhdec
