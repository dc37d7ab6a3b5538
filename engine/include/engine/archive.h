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
#include <string>
#include <vector>

#include "engine/archive_input_stream.h"
#include "engine/block_decoder.h"
#include "engine/extract_callback.h"

namespace engine {

// The decoded directory of an open archive.
class Directory {
 public:
  // Reads the decoded directory block of `entryCount` entries: sizes, times (both
  // big-endian) and zero-terminated names, whose single-byte '/' and '\' become '\'.
  // Returns null when the block is inconsistent: too short for its entries, a name
  // without its zero byte, a negative size, or sizes that do not add up to dataSize.
  static std::unique_ptr<Directory> Parse(const std::uint8_t* block, std::size_t blockSize,
                                          std::int32_t entryCount, std::int64_t dataSize,
                                          ExtractCallback* callback);

  std::int32_t count = 0;             // 0 when the header gave 0 or less
  std::vector<std::int32_t> sizes;    // decoded bytes per entry, 0 ... 2^31 - 1
  std::vector<std::int32_t> times;    // seconds since 1970-01-01 00:00 UTC
  std::vector<std::string> names;     // stored paths, '\' separated, CP932
  std::int32_t maxSize = 0;           // largest entry size; the data block limit
  ExtractCallback* callback = nullptr;  // not owned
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
  int DecodeDirectory(const std::string& displayName);
  void Report(bool notice, std::int32_t code, const std::string& text);

  std::string outputFolder_;
  bool hasOutputFolder_ = false;
  std::unique_ptr<Directory> directory_;
  Directory* directoryView_ = nullptr;  // directory_.get(), addressable for BeginArchive
  ExtractCallback* callback_;
  std::unique_ptr<ArchiveInputStream> input_;
  std::unique_ptr<std::uint8_t[]> directoryData_;
  std::unique_ptr<BlockDecoder> decoder_;
  std::int32_t totalSize_ = 0;
  std::int32_t directorySize_ = 0;
  std::int32_t entryCount_ = 0;
  std::int32_t dataSize_ = 0;
};

}  // namespace engine
