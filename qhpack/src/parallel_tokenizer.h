// Cuts groups of blocks into tokens on worker threads. Each block starts with a fresh
// history, so blocks are independent; the caller takes the results in submission order,
// which keeps the output the same for any number of threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "history.h"
#include "levels.h"
#include "tokens.h"

namespace qhpack {

struct TokenJob {
  std::unique_ptr<std::uint8_t[]> data;    // the blocks' bytes end to end
  std::vector<std::uint64_t> blockSizes;   // in order
  TokenBytes tokens;
  SymbolCounts counts;
  bool failed = false;  // memory for the tokens could not be had
  bool done = false;
};

class ParallelTokenizer {
 public:
  // `threads` below 2 cuts every job at once in Submit, on the caller's thread.
  ParallelTokenizer(int threads, const LevelParameters& level, bool literalsOnly);
  ~ParallelTokenizer();
  ParallelTokenizer(const ParallelTokenizer&) = delete;
  ParallelTokenizer& operator=(const ParallelTokenizer&) = delete;

  // False when not even the caller's own history could be had.
  bool ready() const { return ready_; }
  int threads() const { return static_cast<int>(workers_.size()); }
  void Submit(TokenJob* job);
  void Wait(TokenJob* job);

 private:
  void Cut(TokenJob& job, History& history);
  void Work();

  LevelParameters level_;
  bool literalsOnly_;
  bool ready_ = false;
  std::unique_ptr<History> ownHistory_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<TokenJob*> queue_;
  bool stopping_ = false;
};

}  // namespace qhpack
