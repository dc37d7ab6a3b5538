/*
 * Runs TokenizeBlock over each job's blocks, either at once in Submit when there are no workers or
 * on worker threads fed through a queue guarded by one mutex. Each worker owns its own History,
 * waits on wake_ for a job or for stopping, and marks the job done under the mutex before
 * signalling finished_, which Wait sleeps on. The destructor sets stopping_, wakes every worker
 * and joins them.
 */
#include "parallel_tokenizer.h"

#include <new>
#include <system_error>

#include "match_finder.h"

namespace qhpack {

ParallelTokenizer::ParallelTokenizer(int threads, const LevelParameters& level, bool literalsOnly)
    : level_(level), literalsOnly_(literalsOnly) {
  try {
    if (threads < 2) {
      ownHistory_ = std::make_unique<History>();
    } else {
      for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    }
    // ready_ stays false when bad_alloc strikes, whether for the caller's History or while
    // starting threads.
    ready_ = true;
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
    // Fewer threads than asked for still give the same output.
    if (!workers_.empty()) ready_ = true;
  }
}

ParallelTokenizer::~ParallelTokenizer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void ParallelTokenizer::Cut(TokenJob& job, History& history) {
  try {
    std::uint64_t total = 0;
    for (std::uint64_t size : job.blockSizes) total += size;
    // The most the token bytes can take: one run byte per 128 literals, one per block.
    job.tokens.Reserve(static_cast<std::size_t>(total + total / 128 + job.blockSizes.size() + 16));
    std::uint64_t offset = 0;
    for (std::uint64_t size : job.blockSizes) {
      TokenizeBlock(job.data.get() + offset, static_cast<std::int32_t>(size), level_, literalsOnly_, history,
                    job.tokens, job.counts);
      offset += size;
    }
  } catch (const std::bad_alloc&) {
    // The job is flagged rather than thrown out of the thread; its tokens are then incomplete.
    job.failed = true;
  }
}

void ParallelTokenizer::Work() {
  std::unique_ptr<History> history;
  try {
    history = std::make_unique<History>();
  } catch (const std::bad_alloc&) {
  }
  for (;;) {
    TokenJob* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // A worker returns only once the queue is empty, so jobs queued before stopping are still
      // cut.
      if (queue_.empty()) return;
      job = queue_.front();
      queue_.pop_front();
    }
    // A worker whose History could not be allocated fails each job it takes instead of quitting,
    // so Wait on those jobs still returns.
    if (history) Cut(*job, *history);
    else job->failed = true;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // done is set under the mutex so that Wait's predicate cannot miss the change between its
      // check and its sleep.
      job->done = true;
    }
    finished_.notify_all();
  }
}

void ParallelTokenizer::Submit(TokenJob* job) {
  if (workers_.empty()) {
    Cut(*job, *ownHistory_);
    // With no workers no other thread reads done, so no lock is needed.
    job->done = true;
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_one();
}

void ParallelTokenizer::Wait(TokenJob* job) {
  // Without workers Submit has already cut the job.
  if (workers_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [job] { return job->done; });
}

}  // namespace qhpack
