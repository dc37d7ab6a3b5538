#include "token_store.h"

#include <memory>

namespace qhpack {

TokenStore::~TokenStore() {
  if (!file_) return;
  std::fclose(file_);
  if (spill_ && spill_->remove) spill_->remove();
}

bool TokenStore::Append(const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::size_t inMemory = 0;
  if (fileBytes_ == 0 && memory_.size() < memoryLimit_) {
    inMemory = std::min(bytes.size(), memoryLimit_ - memory_.size());
    memory_.insert(memory_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(inMemory));
  }
  if (inMemory == bytes.size()) return true;
  if (!file_) {
    if (!spill_ || !spill_->create || !(file_ = spill_->create())) {
      error = "no temporary file can be made for the tokens that do not fit in memory";
      return false;
    }
  }
  if (fileBytes_ == 0 && std::fseek(file_, 0, SEEK_SET) != 0) {
    error = "the temporary file of tokens cannot be written";
    return false;
  }
  const std::size_t rest = bytes.size() - inMemory;
  if (std::fwrite(bytes.data() + inMemory, 1, rest, file_) != rest) {
    error = "the temporary file of tokens cannot be written (disk full?)";
    return false;
  }
  fileBytes_ += rest;
  return true;
}

void TokenStore::Clear() {
  memory_.clear();
  fileBytes_ = 0;
}

bool TokenStore::ForEachPiece(const std::function<void(const std::uint8_t*, std::size_t)>& fn, std::string& error) {
  if (!memory_.empty()) fn(memory_.data(), memory_.size());
  if (fileBytes_ == 0) return true;
  if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
    error = "the temporary file of tokens cannot be read back";
    return false;
  }
  constexpr std::size_t kPiece = 1 << 20;
  std::unique_ptr<std::uint8_t[]> piece(new std::uint8_t[kPiece]);
  std::uint64_t left = fileBytes_;
  while (left > 0) {
    const std::size_t want = left < kPiece ? static_cast<std::size_t>(left) : kPiece;
    if (std::fread(piece.get(), 1, want, file_) != want) {
      error = "the temporary file of tokens cannot be read back";
      return false;
    }
    fn(piece.get(), want);
    left -= want;
  }
  return true;
}

}  // namespace qhpack
