/*
 * Holds token bytes in memory pieces until the in-memory total would pass memoryLimit_; from then
 * on each piece goes to a spill file created on demand. ForEachPiece hands back the memory pieces
 * and then the file in 1 MiB reads, in append order. Clear empties both, so the next round writes
 * the file again from its start; the destructor closes the file and calls the spill's remove hook.
 */
#include "token_store.h"

#include <memory>

namespace qhpack {

TokenStore::~TokenStore() {
  if (!file_) return;
  std::fclose(file_);
  if (spill_ && spill_->remove) spill_->remove();
}

bool TokenStore::Append(std::vector<std::uint8_t>&& bytes, std::string& error) {
  // Once anything is in the file, every later piece goes there too, even a small one, so
  // memory-then-file keeps append order.
  if (fileBytes_ == 0 && memoryBytes_ + bytes.size() <= memoryLimit_) {
    memoryBytes_ += bytes.size();
    // Releases spare capacity so that the memory held stays close to the count kept in
    // memoryBytes_.
    bytes.shrink_to_fit();
    memory_.push_back(std::move(bytes));
    return true;
  }
  if (!file_) {
    if (!spill_ || !spill_->create || !(file_ = spill_->create())) {
      error = "no temporary file can be made for the tokens that do not fit in memory";
      return false;
    }
  }
  // After Clear the file is rewritten from offset 0; bytes left beyond fileBytes_ are never read
  // back.
  if (fileBytes_ == 0 && std::fseek(file_, 0, SEEK_SET) != 0) {
    error = "the temporary file of tokens cannot be written";
    return false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    error = "the temporary file of tokens cannot be written (disk full?)";
    return false;
  }
  fileBytes_ += bytes.size();
  return true;
}

void TokenStore::Clear() {
  memory_.clear();
  memoryBytes_ = 0;
  fileBytes_ = 0;
}

bool TokenStore::ForEachPiece(const std::function<void(const std::uint8_t*, std::size_t)>& fn, std::string& error) {
  for (const std::vector<std::uint8_t>& piece : memory_)
    if (!piece.empty()) fn(piece.data(), piece.size());
  if (fileBytes_ == 0) return true;
  // The flush makes buffered writes readable before the seek back to the start.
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
