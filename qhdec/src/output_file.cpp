#include "qhdec/output_file.h"

#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"

namespace qhdec {

OutputFile::OutputFile(std::string targetPath) : target_(std::move(targetPath)) {
  // A name beside the target that nothing uses yet; the counter keeps two runs in the
  // same second apart.
  const std::uint32_t seed = platform::MilliCounter();
  for (std::uint32_t attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = target_ + platform::Format(".%08x.qhtmp", seed + attempt);
    platform::FileStatus status;
    if (platform::GetFileStatus(candidate, status)) continue;
    file_ = platform::OpenFile(candidate, "wb");
    if (file_ != nullptr) temporary_ = std::move(candidate);
    return;
  }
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
  if (!flushed) result = KeepResult::kNotWritten;
  else if (!platform::RenameReplacing(temporary_, target_)) result = KeepResult::kNotReplaced;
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
