#include <climits>
#include <cstring>
#include <new>

#include "engine/archive.h"
#include "engine/messages.h"
#include "grouped.h"
#include "header_locator.h"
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
  input_ = std::make_unique<ArchiveInputStream>(archivePath);
  return OpenInput(archivePath);
}

int ArchiveExtractor::OpenMemory(const std::uint8_t* data, std::size_t size,
                                 const std::string& displayName) {
  decoder_.reset();
  input_ = std::make_unique<ArchiveInputStream>(data, size);
  return OpenInput(displayName);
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

int ArchiveExtractor::DecodeDirectory(const std::string& displayName) {
  // At least one byte, so that an empty directory is no allocation failure.
  directoryData_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(directorySize_) + 1]);
  if (!directoryData_) {
    Report(false, code::kNoMemory, platform::Format(EngineText(code::kNoMemory), Grouped(directorySize_).c_str()));
    return kFailed;
  }
  decoder_ = std::make_unique<BlockDecoder>(*input_);
  if (!decoder_->ready()) {
    constexpr std::int32_t kHistoryBytes = BlockDecoder::kContexts * BlockDecoder::kSlotsPerContext * 8;
    Report(false, code::kNoMemory, platform::Format(EngineText(code::kNoMemory), Grouped(kHistoryBytes).c_str()));
    return kFailed;
  }
  decoder_->SetOutput(directoryData_.get(), directorySize_);
  const int result = decoder_->DecodeUpTo(directorySize_);
  if (result != BlockDecoder::kOk) {
    const std::int32_t failure = DecodeFailureCode(result);
    Report(false, failure, EngineText(failure));
    return kFailed;
  }
  directory_ = Directory::Parse(directoryData_.get(), static_cast<std::size_t>(directorySize_), entryCount_,
                                dataSize_, callback_);
  if (!directory_) {
    Report(false, code::kInconsistent, platform::Format(EngineText(code::kInconsistent), displayName.c_str()));
    return kFailed;
  }
  directoryView_ = directory_.get();
  return kOk;
}

}  // namespace engine
