#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <new>
#include <thread>

#include "bit_writer.h"
#include "code_lengths.h"
#include "engine/format.h"
#include "codes.h"
#include "history.h"
#include "match_finder.h"
#include "pack_internal.h"
#include "parallel_tokenizer.h"
#include "qhpack/writer.h"
#include "token_store.h"
#include "tokens.h"

namespace qhpack {
namespace {

namespace format = engine::format;

constexpr std::uint64_t kMaxDecoded = format::kMaxDecodedSize;
// Code lengths chosen by the writer stay at or below this, well inside what the reader
// takes: with 768 symbols, the unused ones at 20 bits take under 0.1% of the code space.
constexpr int kWriterCodeLimit = 20;
// Token bytes held in memory before they go to the temporary file.
constexpr std::size_t kTokensInMemory = std::size_t{32} << 20;
// Blocks smaller than this are cut in groups of about this many bytes, so that thousands of
// small entries cost few hand-overs between threads.
constexpr std::uint64_t kGroupBytes = std::uint64_t{1} << 20;
// Output is handed to the sink in pieces of about this size.
constexpr std::size_t kOutputPiece = std::size_t{1} << 20;

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Everything the caller hands in is checked here, once.
bool Validate(const std::vector<EntryInfo>& entries, const Options& options, std::string* error) {
  if (entries.size() > kMaxDecoded / format::kDirectoryMinBytesPerEntry) return Fail(error, "too many entries");
  if (options.password.find('\0') != std::string::npos)
    return Fail(error, "the password contains a zero byte, which no reader can be given");
  std::uint64_t total = 0;
  for (const EntryInfo& entry : entries) {
    if (entry.name.find('\0') != std::string::npos)
      return Fail(error, "the entry name contains a zero byte: " + entry.name.substr(0, entry.name.find('\0')));
    if (entry.size > kMaxDecoded) return Fail(error, "the entry is larger than 2^31 - 1 bytes: " + entry.name);
    total += format::kDirectoryMinBytesPerEntry + entry.name.size() + entry.size;
    if (total > kMaxDecoded) return Fail(error, "the archive would decode to more than 2^31 - 1 bytes");
  }
  return true;
}

std::vector<std::uint8_t> DirectoryBlock(const std::vector<const EntryInfo*>& entries) {
  std::vector<std::uint8_t> block;
  for (const EntryInfo* entry : entries) format::PutBigEndian32(block, static_cast<std::uint32_t>(entry->size));
  for (const EntryInfo* entry : entries) format::PutBigEndian32(block, static_cast<std::uint32_t>(entry->time));
  for (const EntryInfo* entry : entries) {
    block.insert(block.end(), entry->name.begin(), entry->name.end());
    block.push_back(0);
  }
  return block;
}

// The archive's bytes on their way to the sink: counted, and scrambled from the first
// byte after the header on.
class Output {
 public:
  Output(ByteSink& sink, std::uint32_t key) : sink_(sink), key_(key) {}
  std::vector<std::uint8_t>& buffer() { return buffer_; }
  // Sends what the buffer holds; `scrambled` for bytes of the compressed stream.
  bool Send(bool scrambled) {
    if (scrambled && key_ != 0) format::Scramble(key_, buffer_.data(), buffer_.size(), streamBytes_);
    if (scrambled) streamBytes_ += buffer_.size();
    written_ += buffer_.size();
    const bool ok = buffer_.empty() || sink_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
  }
  std::uint64_t written() const { return written_; }

 private:
  ByteSink& sink_;
  std::uint32_t key_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t streamBytes_ = 0;
  std::uint64_t written_ = 0;
};

// Bits of the tokens, with the codes chosen for the whole stream.
class TokenCoder {
 public:
  TokenCoder(const std::vector<Code>& symbols, const std::vector<Code>& lengths, BitWriter& bits)
      : symbols_(symbols), lengths_(lengths), bits_(bits) {}
  void operator()(int symbol, std::uint32_t value) {
    Put(symbols_[static_cast<std::size_t>(symbol)]);
    if (symbol >= kRepeatBase) return;
    if (value < static_cast<std::uint32_t>(kEscapeSymbol)) {
      Put(lengths_[value]);
      return;
    }
    // Escape: the width w - 1, then the value in w bits.
    int width = 32;
    while (width > 1 && !(value >> (width - 1))) --width;
    Put(lengths_[kEscapeSymbol]);
    bits_.Put(static_cast<std::uint32_t>(width - 1), format::kEscapeWidthBits);
    bits_.Put(value, width);
  }

 private:
  void Put(const Code& code) { bits_.Put(code.bits >> (32 - code.length), code.length); }
  const std::vector<Code>& symbols_;
  const std::vector<Code>& lengths_;
  BitWriter& bits_;
};

int ThreadsFor(const Options& options) {
  if (options.threads > 0) return options.threads;
  return std::thread::hardware_concurrency() == 1 ? 1 : 2;
}

// One attempt over the entries still listed. kRetry: an entry could not be read; it is
// marked in `dropped` and the whole cut starts again without it.
enum class Pass { kDone, kRetry, kFailed };

struct PackState {
  const std::vector<EntryInfo>& entries;
  EntrySource& source;
  std::vector<bool> dropped;
  std::vector<std::size_t> live;  // indices of the entries not dropped, in order
  TokenStore store;
  SymbolCounts counts;
};

Pass CutData(PackState& state, ParallelTokenizer& tokenizer, std::string* error) {
  state.live.clear();
  for (std::size_t i = 0; i < state.entries.size(); ++i)
    if (!state.dropped[i]) state.live.push_back(i);
  std::vector<std::uint64_t> sizes;
  std::uint64_t maxSize = 0, total = 0;
  for (std::size_t i : state.live) {
    sizes.push_back(state.entries[i].size);
    maxSize = std::max(maxSize, state.entries[i].size);
    total += state.entries[i].size;
  }
  state.store.Clear();
  state.counts = SymbolCounts{};

  // Jobs in flight: each holds its data until cut and its tokens until taken; two of them
  // at most per thread keep both busy while the next is read, within the memory bound.
  const std::size_t inFlight = static_cast<std::size_t>(std::max(1, tokenizer.threads()));
  std::deque<std::unique_ptr<TokenJob>> jobs;
  // Data buffers go round: one per job in flight, each as large as any job can be, so the
  // pages are touched once and not again for every job.
  const std::uint64_t capacity = std::max(maxSize, kGroupBytes);
  std::vector<std::unique_ptr<std::uint8_t[]>> spare;
  std::size_t next = 0;
  std::uint64_t done = 0;
  std::string storeError;
  auto drain = [&] {
    while (!jobs.empty()) {
      tokenizer.Wait(jobs.front().get());
      jobs.pop_front();
    }
  };
  while (next < state.live.size() || !jobs.empty()) {
    while (jobs.size() < inFlight && next < state.live.size()) {
      auto job = std::make_unique<TokenJob>();
      // Whole blocks, one at least, while the group stays small.
      const std::size_t first = next;
      std::uint64_t bytes = 0;
      do {
        // The reader's own rule, so that both cut the same blocks.
        std::uint64_t blockBytes = 0;
        const std::size_t end = format::NextBatch([&](std::size_t k) { return sizes[k]; }, sizes.size(), next,
                                                  maxSize, &blockBytes);
        if (next != first && bytes + blockBytes > kGroupBytes) break;
        job->blockSizes.push_back(blockBytes);
        bytes += blockBytes;
        next = end;
      } while (next < state.live.size() && bytes < kGroupBytes);
      if (!spare.empty()) {
        job->data = std::move(spare.back());
        spare.pop_back();
      } else {
        job->data.reset(new (std::nothrow) std::uint8_t[capacity]);
      }
      if (!job->data) {
        drain();
        Fail(error, "not enough memory for a block of " + std::to_string(capacity) + " bytes");
        return Pass::kFailed;
      }
      std::uint64_t offset = 0;
      for (std::size_t k = first; k < next; ++k) {
        const std::size_t index = state.live[k];
        state.source.Progress(index, done, total);
        if (!state.source.Read(index, job->data.get() + offset, static_cast<std::size_t>(sizes[k]))) {
          state.dropped[index] = true;
          drain();
          return Pass::kRetry;
        }
        offset += sizes[k];
        done += sizes[k];
      }
      tokenizer.Submit(job.get());
      jobs.push_back(std::move(job));
    }
    TokenJob& oldest = *jobs.front();
    tokenizer.Wait(&oldest);
    if (oldest.failed) {
      drain();
      Fail(error, "not enough memory for the tokens of a block");
      return Pass::kFailed;
    }
    if (!state.store.Append(oldest.tokens.TakeBytes(), storeError)) {
      drain();
      Fail(error, storeError);
      return Pass::kFailed;
    }
    state.counts.Add(oldest.counts);
    spare.push_back(std::move(oldest.data));
    jobs.pop_front();
  }
  return Pass::kDone;
}

bool Pack(const std::vector<EntryInfo>& entries, EntrySource& source, const Options& options, ByteSink& sink,
          const SpillFile* spill, std::size_t tokensInMemory, std::vector<std::size_t>* kept, std::string* error) {
  if (!Validate(entries, options, error)) return false;
  PackState state{entries, source, std::vector<bool>(entries.size(), false), {}, TokenStore(spill, tokensInMemory), {}};
  const LevelParameters level = ParametersForLevel(options.level);
  ParallelTokenizer tokenizer(ThreadsFor(options), level, options.literalsOnly);
  if (!tokenizer.ready()) return Fail(error, "not enough memory for the match history");
  for (;;) {
    const Pass pass = CutData(state, tokenizer, error);
    if (pass == Pass::kFailed) return false;
    if (pass == Pass::kDone) break;
  }
  if (!entries.empty() && state.live.empty()) return Fail(error, "no entry could be read");

  // The directory goes first in the stream but is cut last: only now is it known which
  // entries the archive holds.
  std::vector<const EntryInfo*> liveEntries;
  std::uint64_t dataSize = 0;
  for (std::size_t i : state.live) {
    liveEntries.push_back(&entries[i]);
    dataSize += entries[i].size;
  }
  const std::vector<std::uint8_t> directory = DirectoryBlock(liveEntries);
  TokenBytes directoryTokens;
  {
    auto history = std::make_unique<History>();
    TokenizeBlock(directory.data(), static_cast<std::int32_t>(directory.size()), level, options.literalsOnly,
                  *history, directoryTokens, state.counts);
  }

  const std::vector<std::uint64_t> symbolCounts(state.counts.symbols, state.counts.symbols + kTokenSymbols);
  const std::vector<std::uint64_t> lengthCounts(state.counts.lengths, state.counts.lengths + kLengthSymbols);
  const std::vector<std::uint8_t> symbolLengths = LimitedCodeLengths(symbolCounts, kWriterCodeLimit);
  const std::vector<std::uint8_t> lengthLengths = LimitedCodeLengths(lengthCounts, kWriterCodeLimit);
  const std::vector<Code> symbolCodes = CodesForLengths(symbolLengths);
  const std::vector<Code> lengthCodes = CodesForLengths(lengthLengths);

  if (!options.sfxStub.empty() && !sink.Write(options.sfxStub.data(), options.sfxStub.size()))
    return Fail(error, "the output cannot be written");
  const format::PasswordKey key =
      options.password.empty() ? format::PasswordKey{} : format::DerivePasswordKey(options.password);
  Output output(sink, options.password.empty() ? 0 : key.key);
  format::Header header;
  header.flags = options.password.empty() ? 0 : format::kPasswordFlag;
  header.checkByte = options.password.empty() ? 0 : key.checkByte;
  header.totalSize = static_cast<std::uint32_t>(directory.size() + dataSize);
  header.directorySize = static_cast<std::uint32_t>(directory.size());
  header.entryCount = static_cast<std::uint32_t>(liveEntries.size());
  format::PutHeader(output.buffer(), header);
  if (!output.Send(false)) return Fail(error, "the output cannot be written");

  BitWriter bits(output.buffer());
  for (std::uint8_t length : symbolLengths) bits.Put(length, format::kCodeLengthBits);
  for (std::uint8_t length : lengthLengths) bits.Put(length, format::kCodeLengthBits);
  TokenCoder coder(symbolCodes, lengthCodes, bits);
  bool sent = true;
  TokenReader directoryReader;
  directoryReader.Feed(directoryTokens.bytes().data(), directoryTokens.bytes().size(), coder);
  TokenReader dataReader;
  std::string storeError;
  const bool replayed = state.store.ForEachPiece(
      [&](const std::uint8_t* piece, std::size_t size) {
        // Pieces of at most 1 MB of token bytes: the bits they make are sent as they come.
        dataReader.Feed(piece, size, coder);
        if (output.buffer().size() >= kOutputPiece) sent = output.Send(true) && sent;
      },
      storeError);
  if (!replayed) return Fail(error, storeError);
  bits.Flush();
  sent = output.Send(true) && sent;
  if (!sent) return Fail(error, "the output cannot be written");

  if (!options.sfxStub.empty()) {
    if (output.written() > std::numeric_limits<std::uint32_t>::max())
      return Fail(error, "the archive is too large for a self-extracting program");
    std::vector<std::uint8_t> trailer;
    format::PutBigEndian32(trailer, static_cast<std::uint32_t>(output.written()));
    if (!sink.Write(trailer.data(), trailer.size())) return Fail(error, "the output cannot be written");
  }
  if (kept) *kept = state.live;
  return true;
}

class MemorySource : public EntrySource {
 public:
  explicit MemorySource(const std::vector<Entry>& entries) : entries_(entries) {}
  bool Read(std::size_t index, std::uint8_t* buffer, std::size_t size) override {
    const std::vector<std::uint8_t>& data = entries_[index].data;
    if (size) std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(size), buffer);
    return true;
  }

 private:
  const std::vector<Entry>& entries_;
};

class VectorSink : public ByteSink {
 public:
  explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
  bool Write(const std::uint8_t* data, std::size_t size) override {
    out_.insert(out_.end(), data, data + size);
    return true;
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

bool PackEntries(const std::vector<EntryInfo>& entries, EntrySource& source, const Options& options, ByteSink& sink,
                 const SpillFile* spill, std::vector<std::size_t>* kept, std::string* error) {
  try {
    return Pack(entries, source, options, sink, spill, spill ? kTokensInMemory : ~std::size_t{0}, kept, error);
  } catch (const std::bad_alloc&) {
    return Fail(error, "not enough memory");
  }
}

bool PackEntriesWithTokenMemory(const std::vector<EntryInfo>& entries, EntrySource& source, const Options& options,
                                ByteSink& sink, const SpillFile* spill, std::size_t tokensInMemory,
                                std::vector<std::size_t>* kept, std::string* error) {
  try {
    return Pack(entries, source, options, sink, spill, tokensInMemory, kept, error);
  } catch (const std::bad_alloc&) {
    return Fail(error, "not enough memory");
  }
}

bool WriteArchive(const std::vector<Entry>& entries, const Options& options, std::vector<std::uint8_t>& out,
                  std::string* error) {
  out.clear();
  try {
    std::vector<EntryInfo> infos;
    infos.reserve(entries.size());
    for (const Entry& entry : entries) infos.push_back(EntryInfo{entry.name, entry.data.size(), entry.time});
    MemorySource source(entries);
    VectorSink sink(out);
    // Everything is in memory already: the tokens may stay there too.
    if (Pack(infos, source, options, sink, nullptr, ~std::size_t{0}, nullptr, error)) return true;
  } catch (const std::bad_alloc&) {
    Fail(error, "not enough memory");
  }
  out.clear();
  out.shrink_to_fit();
  return false;
}

}  // namespace qhpack
