// One qh1 archive: its header, password test, decoder and decoded directory.
//
// Layout (the details in engine/format.h): a 20-byte header ("qh01", flags, check byte,
// total size, directory size, entry count; big-endian), then one bit stream holding the code tables, the directory
// block and the data blocks. The archive may also sit at the end of another file,
// followed by a 4-byte big-endian trailer that gives its length.
//
// Data blocks: the entries' contents laid end to end, cut greedily in directory order
// into blocks of at most maxSize bytes (see NextBatch). Each block is decoded with
// BlockDecoder::SetOutput and DecodeUpTo, in order, each completely.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/allocation.h"
#include "engine/archive_input_stream.h"
#include "engine/block_decoder.h"
#include "engine/extract_callback.h"

namespace engine {

// The decoded directory of an open archive: views into the decoded directory block, which
// its owner keeps for as long as the Directory lives. Per entry it adds only the start of
// the name (4 bytes) to the block itself, so a directory of tens of millions of entries
// costs about what its block does.
class Directory {
 public:
  // Reads the decoded directory block of `entryCount` entries in place: sizes and times
  // (both big-endian) become host-order values where they stand, and in each
  // zero-terminated name the single-byte '/' and '\' become '\'. `block` must be aligned
  // for 32-bit values (as any allocation is) and outlive the Directory.
  // Returns null when the block is inconsistent (too short for its entries, a name
  // without its zero byte, a negative size, or sizes that do not add up to dataSize;
  // *failure = code::kInconsistent), or when the name table cannot be had
  // (*failure = code::kNoMemory).
  static std::unique_ptr<Directory> Parse(std::uint8_t* block, std::size_t blockSize, std::int32_t entryCount,
                                          std::int64_t dataSize, ExtractCallback* callback,
                                          std::int32_t* failure = nullptr);

  Directory() = default;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  // Entry i's stored path, '\' separated, CP932. The byte after its end is the name's
  // zero byte, so data() may be handed on as a C string.
  std::string_view name(std::int32_t i) const {
    const std::uint32_t start = nameStarts_[static_cast<std::size_t>(i)];
    return {reinterpret_cast<const char*>(block_) + start, nameStarts_[static_cast<std::size_t>(i) + 1] - start - 1};
  }

  // The names as a list: names[i] is name(i).
  class NameList {
   public:
    explicit NameList(const Directory& directory) : directory_(directory) {}
    std::string_view operator[](std::size_t i) const { return directory_.name(static_cast<std::int32_t>(i)); }
    std::size_t size() const { return static_cast<std::size_t>(directory_.count); }
    bool empty() const { return directory_.count == 0; }

   private:
    const Directory& directory_;
  };

  std::int32_t count = 0;          // 0 when the header gave 0 or less
  std::span<std::int32_t> sizes;   // decoded bytes per entry, 0 ... 2^31 - 1
  std::span<std::int32_t> times;   // seconds since 1970-01-01 00:00 UTC
  const NameList names{*this};
  std::int32_t maxSize = 0;        // largest entry size; the data block limit
  ExtractCallback* callback = nullptr;  // not owned

 private:
  const std::uint8_t* block_ = nullptr;
  // count + 1 block positions: where each name starts, and one past the last zero byte.
  std::unique_ptr<std::uint32_t[], FreeBytes> nameStarts_;
};

// format::NextBatch over the directory's entries: the batch that starts at entry `first`
// and may hold up to `limit` bytes (the directory's maxSize). Returns the entry after the
// batch and stores the batch's byte count in *bytes.
std::int32_t NextBatch(const Directory& directory, std::int32_t first, std::int32_t limit,
                       std::int32_t* bytes);

class ArchiveExtractor {
 public:
  // Results of Open.
  static constexpr int kOk = 0;
  static constexpr int kFailed = -1;   // already reported through the callback
  static constexpr int kStopped = -2;  // a callback asked to stop

  // `outputFolder` may be null (no folder chosen). The callback is not owned.
  ArchiveExtractor(ExtractCallback* callback, const char* outputFolder);
  ~ArchiveExtractor();
  ArchiveExtractor(const ArchiveExtractor&) = delete;
  ArchiveExtractor& operator=(const ArchiveExtractor&) = delete;

  // Opens the archive, checks it, asks for the password when it has one, builds the
  // decoder and decodes the directory. 0: open, the decoder stands at the first data
  // block; -1: failed, reported through the callback. May be called again.
  int Open(const std::string& archivePath);
  // The same on an archive image in memory (not owned; must outlive the extractor).
  // `displayName` stands for the path in messages.
  int OpenMemory(const std::uint8_t* data, std::size_t size, const std::string& displayName);

  // The output folder: hasOutputFolder() is false while none was chosen.
  bool hasOutputFolder() const { return hasOutputFolder_; }
  const std::string& outputFolder() const { return outputFolder_; }
  void SetOutputFolder(const std::string& folder) {
    outputFolder_ = folder;
    hasOutputFolder_ = true;
  }

  ExtractCallback* callback() const { return callback_; }
  // Null before a successful Open.
  Directory* directory() const { return directoryView_; }
  // The address that BeginArchive receives; it stays valid as long as the extractor.
  Directory* const* directoryAddress() const { return &directoryView_; }
  BlockDecoder* decoder() const { return decoder_.get(); }
  ArchiveInputStream* input() const { return input_.get(); }

  std::int32_t totalSize() const { return totalSize_; }
  std::int32_t directorySize() const { return directorySize_; }
  std::int32_t entryCount() const { return entryCount_; }
  std::int32_t dataSize() const { return dataSize_; }

 private:
  int OpenInput(const std::string& displayName);
  int ReadHeader(const std::string& displayName, std::uint8_t* header);
  int CheckPassword(std::uint8_t checkByte);
  int OpenChecked(const std::string& displayName);
  int DecodeDirectory(const std::string& displayName);
  int GrowDirectoryBlock(std::int64_t wanted);
  void Report(bool notice, std::int32_t code, const std::string& text);

  std::string outputFolder_;
  bool hasOutputFolder_ = false;
  std::unique_ptr<Directory> directory_;
  Directory* directoryView_ = nullptr;  // directory_.get(), addressable for BeginArchive
  ExtractCallback* callback_;
  std::unique_ptr<ArchiveInputStream> input_;
  // The decoded directory block; it grows while decoding (see DecodeDirectory).
  std::unique_ptr<std::uint8_t, FreeBytes> directoryData_;
  std::int32_t directoryCapacity_ = 0;
  std::unique_ptr<BlockDecoder> decoder_;
  std::int32_t totalSize_ = 0;
  std::int32_t directorySize_ = 0;
  std::int32_t entryCount_ = 0;
  std::int32_t dataSize_ = 0;
};

}  // namespace engine
