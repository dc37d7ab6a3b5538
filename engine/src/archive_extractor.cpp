#include <algorithm>
#include <cstring>
#include <new>

#include "engine/archive.h"
#include "engine/messages.h"
#include "header_locator.h"
#include "platform/format.h"
#include "platform/text.h"

namespace engine {

ArchiveExtractor::ArchiveExtractor(ExtractCallback* callback, const char* outputFolder)
    : callback_(callback) {
  if (outputFolder != nullptr) SetOutputFolder(outputFolder);
}

ArchiveExtractor::~ArchiveExtractor() {
  // The decoder reads from the input stream: it goes first.
  decoder_.reset();
  input_.reset();
}

void ArchiveExtractor::Report(bool notice, std::int32_t code, const std::string& text) {
  if (callback_ == nullptr) return;
  if (notice) {
    callback_->Information(text.c_str(), &code);
  } else {
    callback_->Message(text.c_str(), &code);
  }
}

int ArchiveExtractor::Open(const std::string& archivePath) {
  decoder_.reset();
  input_.reset(new (std::nothrow) ArchiveInputStream(archivePath));
  return OpenChecked(archivePath);
}

int ArchiveExtractor::OpenMemory(const std::uint8_t* data, std::size_t size,
                                 const std::string& displayName) {
  decoder_.reset();
  input_.reset(new (std::nothrow) ArchiveInputStream(data, size));
  return OpenChecked(displayName);
}

// No allocation failure leaves the engine as an exception: whatever could not be had
// ends the open with 2026.
int ArchiveExtractor::OpenChecked(const std::string& displayName) {
  try {
    if (input_) return OpenInput(displayName);
  } catch (const std::bad_alloc&) {
  }
  decoder_.reset();
  directory_.reset();
  directoryView_ = nullptr;
  Report(false, code::kNoMemory, platform::Format(EngineText(code::kNoMemory), platform::GroupedNumber(directorySize_).c_str()));
  return kFailed;
}

int ArchiveExtractor::OpenInput(const std::string& displayName) {
  // Nothing of an earlier open may outlive the input it came from.
  directory_.reset();
  directoryView_ = nullptr;
  directoryData_.reset();
  totalSize_ = directorySize_ = entryCount_ = dataSize_ = 0;

  if (!input_->isOpen()) {
    Report(false, code::kCannotOpen, platform::Format(EngineText(code::kCannotOpen), displayName.c_str()));
    return kFailed;
  }
  std::uint8_t header[format::kHeaderSize];
  const int read = ReadHeader(displayName, header);
  if (read != kOk) return read;
  input_->StartStream();

  const format::Header fields = format::ParseHeader(header);
  if (fields.scrambled()) {
    const int password = CheckPassword(fields.checkByte);
    if (password != kOk) return password;
  }
  return DecodeDirectory(displayName);
}

// Reads and checks the header: every size must fit its signed field, the directory
// must fit the whole, and hold 9 bytes per entry (size, time, a name's zero byte).
int ArchiveExtractor::ReadHeader(const std::string& displayName, std::uint8_t* header) {
  switch (LocateHeader(*input_, header)) {
    case HeaderSearch::kShortFile:
      Report(false, code::kCannotRead, platform::Format(EngineText(code::kCannotRead), displayName.c_str()));
      return kFailed;
    case HeaderSearch::kNotArchive:
      Report(false, code::kNotArchive, platform::Format(EngineText(code::kNotArchive), displayName.c_str()));
      return kFailed;
    case HeaderSearch::kFound:
      break;
  }
  const format::Header fields = format::ParseHeader(header);
  const std::uint32_t total = fields.totalSize;
  const std::uint32_t directory = fields.directorySize;
  const auto count = static_cast<std::int32_t>(fields.entryCount);
  const bool fits = total <= format::kMaxDecodedSize && directory <= total &&
                    (count <= 0 || static_cast<std::uint64_t>(count) * format::kDirectoryMinBytesPerEntry <= directory);
  if (!fits) {
    Report(false, code::kInconsistent, platform::Format(EngineText(code::kInconsistent), displayName.c_str()));
    return kFailed;
  }
  totalSize_ = static_cast<std::int32_t>(total);
  directorySize_ = static_cast<std::int32_t>(directory);
  entryCount_ = count;
  dataSize_ = totalSize_ - directorySize_;
  return kOk;
}

int ArchiveExtractor::CheckPassword(std::uint8_t checkByte) {
  const char* password = nullptr;
  if (callback_ != nullptr) {
    std::int32_t prompt = code::kPasswordPrompt;
    password = callback_->InputPassword(EngineText(code::kPasswordPrompt), &prompt);
  }
  if (password == nullptr || password[0] == '\0') {
    Report(true, code::kPasswordEmpty, EngineText(code::kPasswordEmpty));
    return kFailed;
  }
  const format::PasswordKey derived = format::DerivePasswordKey(password);
  input_->SetKey(derived.key);
  if (derived.checkByte != checkByte) {
    Report(true, code::kPasswordMismatch, EngineText(code::kPasswordMismatch));
    return kFailed;
  }
  return kOk;
}

// The directory block grows with what decoding really produces, a piece at a time.
//
// The rest of the stream bounds the block no better than the header does: one code can
// produce the whole block. A new match's length is escaped with up to 32 bits (2^32 + 1
// bytes, about 40 bits of stream), and a repeat match reuses a recorded length for the
// cost of its symbol alone (1 bit at best), so a few hundred bytes of stream can truly
// decode to the 2^31 - 1 bytes a header may state. What can be bounded is the work done
// on nothing: once the stream has ended, the reader supplies filler, and the first piece
// that used a filler bit ends the decoding before the buffer grows again. A header that
// promises more than the stream holds then costs one piece and the buffer reached so far.
int ArchiveExtractor::DecodeDirectory(const std::string& displayName) {
  constexpr std::int32_t kPiece = 1 << 20;
  decoder_.reset(new (std::nothrow) BlockDecoder(*input_));
  if (!decoder_ || !decoder_->ready()) {
    decoder_.reset();
    constexpr std::int32_t kHistoryBytes = BlockDecoder::kContexts * BlockDecoder::kSlotsPerContext * 8;
    Report(false, code::kNoMemory, platform::Format(EngineText(code::kNoMemory), platform::GroupedNumber(kHistoryBytes).c_str()));
    return kFailed;
  }
  // At least one byte, so that an empty directory is no allocation failure.
  directoryData_.reset();
  directoryCapacity_ = 0;
  if (GrowDirectoryBlock(std::min(directorySize_, kPiece)) != kOk) return kFailed;
  decoder_->SetOutput(directoryData_.get(), directorySize_, directoryCapacity_);
  while (decoder_->produced() < directorySize_) {
    const std::int64_t target = std::min<std::int64_t>(std::int64_t{decoder_->produced()} + kPiece, directorySize_);
    // Room for the next piece ahead of time; a token that runs beyond it asks for more.
    if (target > directoryCapacity_ && GrowDirectoryBlock(target) != kOk) return kFailed;
    const int result = decoder_->DecodeUpTo(target);
    if (result == BlockDecoder::kOk) continue;
    if (result == BlockDecoder::kNeedRoom) {
      if (GrowDirectoryBlock(decoder_->roomNeeded()) != kOk) return kFailed;
      continue;
    }
    const std::int32_t failure = DecodeFailureCode(result);
    Report(false, failure, EngineText(failure));
    return kFailed;
  }
  std::int32_t failure = 0;
  directory_ = Directory::Parse(directoryData_.get(), static_cast<std::size_t>(directorySize_), entryCount_,
                                dataSize_, callback_, &failure);
  if (!directory_) {
    if (failure == code::kNoMemory) {
      // Below 2^31: the header check allows at most one entry per 9 directory bytes.
      const auto table = static_cast<std::int32_t>((std::int64_t{entryCount_} + 1) * 4);
      Report(false, code::kNoMemory, platform::Format(EngineText(code::kNoMemory), platform::GroupedNumber(table).c_str()));
    } else {
      Report(false, code::kInconsistent, platform::Format(EngineText(code::kInconsistent), displayName.c_str()));
    }
    return kFailed;
  }
  directoryView_ = directory_.get();
  return kOk;
}

// Makes the directory block hold at least `wanted` bytes (at most directorySize_): at
// least doubled, so that the copies cost no more than the block, or else just what is
// wanted. Hands the decoder the moved block. Reports 2026 with the whole directory size
// when it cannot be had.
int ArchiveExtractor::GrowDirectoryBlock(std::int64_t wanted) {
  const std::int64_t least = std::min<std::int64_t>(wanted, directorySize_);
  const std::int64_t grown = std::min<std::int64_t>(std::max(least, std::int64_t{directoryCapacity_} * 2), directorySize_);
  auto capacity = static_cast<std::int32_t>(grown);
  // One byte more than the capacity, so that an empty block is still an allocation.
  void* moved = ReallocateBytes(directoryData_.get(), static_cast<std::size_t>(capacity) + 1);
  if (moved == nullptr && grown > least) {
    capacity = static_cast<std::int32_t>(least);
    moved = ReallocateBytes(directoryData_.get(), static_cast<std::size_t>(capacity) + 1);
  }
  if (moved == nullptr) {
    Report(false, code::kNoMemory, platform::Format(EngineText(code::kNoMemory), platform::GroupedNumber(directorySize_).c_str()));
    return kFailed;
  }
  directoryData_.release();
  directoryData_.reset(static_cast<std::uint8_t*>(moved));
  directoryCapacity_ = capacity;
  if (decoder_) decoder_->GrowOutput(directoryData_.get(), capacity);
  return kOk;
}

}  // namespace engine
