// Writing qh1 archives.
//
// An archive is built from a list of entries and either handed back as bytes or written to
// a file. Names are CP932 byte strings with '\' between folders; they are stored as given
// (only a zero byte, which would end the name early, is refused), so callers that take
// names from outside decide themselves what they accept.
//
// Entries are read, cut into tokens and counted one block at a time (blocks in parallel on
// as many threads as asked for); the tokens wait in a compact form, in memory up to a
// bound and beyond it in a temporary file, until the code tables of the whole stream are
// known. Memory stays within about 4 times the largest entry plus 64 MB, whatever the total.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace qhpack {

constexpr int kDefaultLevel = 6;

struct Entry {
  std::string name;                // CP932, '\' separated, no zero byte
  std::vector<std::uint8_t> data;  // the entry's bytes
  std::int32_t time = 0;           // modification time, seconds since 1970-01-01 00:00 UTC
};

struct Options {
  // Empty: no password. Otherwise the stream is scrambled with the key derived from these
  // bytes and the header carries the check byte. Scrambling hides the data from a casual
  // look only; it is not encryption.
  std::string password;
  // Empty: a plain archive. Otherwise the output is these bytes (the extractor program),
  // then the archive, then a 4-byte big-endian trailer holding the archive's length.
  std::vector<std::uint8_t> sfxStub;
  // Every byte as a literal token, no matches (for tests of the decoder's literal path).
  bool literalsOnly = false;
  // 1 (fastest) ... 9 (smallest). The same entries and level give the same bytes.
  int level = kDefaultLevel;
  // Threads that cut blocks into tokens; 0: two, or one on a single core. The output does
  // not depend on it.
  int threads = 0;
};

// An entry known by its name, size and time, whose bytes are read when its block is packed.
struct EntryInfo {
  std::string name;        // CP932, '\' separated, no zero byte
  std::uint64_t size = 0;  // the size the entry is stored with
  std::int32_t time = 0;
};

// Where the bytes of EntryInfo entries come from.
class EntrySource {
 public:
  virtual ~EntrySource() = default;
  // Reads the `size` bytes of entry `index` into `buffer`. False when they cannot be had
  // as listed (gone, unreadable, another size now): the entry is then left out of the
  // archive, and the source has said why.
  virtual bool Read(std::size_t index, std::uint8_t* buffer, std::size_t size) = 0;
  // Before entry `index` is read: data bytes read so far and in all.
  virtual void Progress(std::size_t index, std::uint64_t done, std::uint64_t total) {
    (void)index, (void)done, (void)total;
  }
};

// Where the archive's bytes go, in order.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Makes a temporary file for tokens that do not fit in memory: an empty file open for
// reading and writing, which the caller removes once the call is over (`remove` is called
// with the file closed). Null when none can be made.
struct SpillFile {
  std::function<std::FILE*()> create;
  std::function<void()> remove;
};

// Packs `entries` read through `source` and hands the archive (or self-extracting program)
// to `sink`. `kept` receives the indices of the entries the archive holds, in order: all
// but those the source could not read. False on failure, with a reason in `error`; then
// the sink may hold a part of the output. Fails for: a name or password holding a zero
// byte, an entry or a total (directory plus data) larger than 2^31 - 1 bytes, an archive
// larger than the trailer can describe, memory that cannot be had, a sink that fails, and
// when no entry could be read at all while some were listed.
bool PackEntries(const std::vector<EntryInfo>& entries, EntrySource& source, const Options& options, ByteSink& sink,
                 const SpillFile* spill, std::vector<std::size_t>* kept, std::string* error);

// Builds the archive (or self-extracting program) from entries held in memory into `out`,
// replacing its contents. False on failure, with a reason in `error` when it is not null;
// `out` is then empty.
bool WriteArchive(const std::vector<Entry>& entries, const Options& options, std::vector<std::uint8_t>& out,
                  std::string* error);

// WriteArchive, then the bytes into the file `path`. The bytes go to a temporary file in
// the same folder that replaces `path` only once it is complete, so a failure never leaves
// a partial archive behind and never harms an existing file of that name.
bool WriteArchiveFile(const std::string& path, const std::vector<Entry>& entries, const Options& options,
                      std::string* error);

// What became of an archive file written by PackToFile.
enum class FileOutcome { kWritten, kFailed, kReadOnly, kNothingKept };

// PackEntries into the file `path`, through a temporary file beside it that replaces
// `path` only once complete; tokens that spill go to another temporary file beside it.
// kReadOnly: `path` exists and may not be written by the user (it is kept).
FileOutcome PackToFile(const std::string& path, const std::vector<EntryInfo>& entries, EntrySource& source,
                       const Options& options, std::vector<std::size_t>* kept, std::string* error);

}  // namespace qhpack
