// The tokens of the data blocks, in stream order, from the moment a block is cut until the
// bits are written: in memory up to a bound, beyond it in a temporary file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "qhpack/writer.h"

namespace qhpack {

class TokenStore {
 public:
  TokenStore(const SpillFile* spill, std::size_t memoryLimit) : spill_(spill), memoryLimit_(memoryLimit) {}
  ~TokenStore();
  TokenStore(const TokenStore&) = delete;
  TokenStore& operator=(const TokenStore&) = delete;

  // Takes the bytes over (in memory) or writes them out. False when the temporary file
  // cannot be made or written (`error` says which).
  bool Append(std::vector<std::uint8_t>&& bytes, std::string& error);
  // Empties the store for a new start; a temporary file is kept for reuse.
  void Clear();
  // Hands every stored byte to fn(data, size) in order, in pieces. False when the
  // temporary file cannot be read back.
  bool ForEachPiece(const std::function<void(const std::uint8_t*, std::size_t)>& fn, std::string& error);

 private:
  const SpillFile* spill_;
  std::size_t memoryLimit_;
  std::vector<std::vector<std::uint8_t>> memory_;  // pieces as they came, never copied
  std::size_t memoryBytes_ = 0;
  std::FILE* file_ = nullptr;
  std::uint64_t fileBytes_ = 0;
};

}  // namespace qhpack
