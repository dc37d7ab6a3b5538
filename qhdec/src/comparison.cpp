#include "qhdec/comparison.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/messages.h"
#include "platform/files.h"
#include "platform/text.h"
#include "qhdec/formatting.h"
#include "qhdec/paths.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::int32_t Ask(engine::ExtractCallback& callback, std::int32_t questionCode, const std::string& text) {
  return callback.Question(text.c_str(), &questionCode);
}

std::int32_t Fail(engine::ExtractCallback& callback, std::int32_t messageCode, const std::string& text) {
  callback.Message(text.c_str(), &messageCode);
  return kCompareFailed;
}

}  // namespace

std::int32_t CompareEntry(const engine::Directory& directory, const std::string& folder, const std::int32_t* index,
                          const std::uint8_t* data) {
  engine::ExtractCallback& callback = *directory.callback;
  const std::int32_t i = *index;
  const std::string name(directory.name(i));
  // Even reading must stay inside the folder: a device name would read the console, and
  // a link standing in the folder could show what lies elsewhere.
  std::string relative;
  if (!EntryHostPath(name, relative) || platform::PathCrossesLink(folder, relative)) {
    Fail(callback, code::kUnsafeName,
         platform::Format(Localized(Text::kUnsafeName), platform::ShownStoredName(name).c_str()));
    return kCompareSkipped;
  }

  const std::string path = WithTrailingSeparator(folder) + relative;
  // As the console shows it: control characters of the names in it escaped.
  const std::string shownPath = platform::ShownText(path);
  const char* p = shownPath.c_str();
  platform::FileStatus status;
  if (!platform::GetFileStatus(path, status))
    return Ask(callback, code::kCompareMissing, platform::Format(Localized(Text::kCompareMissing), p));

  const std::int32_t size = directory.sizes[i];
  // A folder has no bytes of its own.
  const std::int64_t diskSize = status.isFolder ? 0 : status.size;
  if (diskSize != size) {
    // Sizes beyond the 32-bit range cannot equal an entry's size; show them in full.
    const std::string onDisk = diskSize <= INT32_MAX ? FormatGrouped(static_cast<std::int32_t>(diskSize))
                                                     : platform::Format("%lld", static_cast<long long>(diskSize));
    return Ask(callback, code::kCompareSize,
               platform::Format(Localized(Text::kCompareSize), p, onDisk.c_str(), FormatGrouped(size).c_str()));
  }

  // Times one second apart across an even boundary match: file systems that keep even
  // seconds only round the odd ones.
  const std::int64_t entryTime = directory.times[i];
  if (((entryTime ^ status.modifiedTime) & ~std::int64_t{1}) != 0) {
    const std::string diskText = StampText(status.modifiedTime) + "\n";
    const std::string entryText = StampText(entryTime) + "\n";
    return Ask(callback, code::kCompareTime,
               platform::Format(Localized(Text::kCompareTime), p, diskText.c_str(), entryText.c_str()));
  }
  if (size <= 0) return kCompareMatches;

  std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]);
  if (!buffer)
    return Fail(callback, code::kNoMemoryToCompare,
                platform::Format(Localized(Text::kNoMemoryToCompare), FormatGrouped(size).c_str()));

  std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(path, "rb"));
  if (!file) return Fail(callback, engine::code::kCannotOpen, platform::Format(engine::EngineText(engine::code::kCannotOpen), p));
  // One read of the whole size: a file that shrank since the size check comes up short.
  if (std::fread(buffer.get(), 1, static_cast<std::size_t>(size), file.get()) != static_cast<std::size_t>(size))
    return Fail(callback, engine::code::kCannotRead, platform::Format(engine::EngineText(engine::code::kCannotRead), p));
  file.reset();

  if (std::memcmp(buffer.get(), data, static_cast<std::size_t>(size)) == 0) return kCompareMatches;
  std::int32_t k = 0;
  while (buffer[k] == data[k]) ++k;
  const std::string offset = FormatGrouped(k);
  const std::string bytes = platform::Format("[0x%02X] [0x%02X]", data[k], buffer[k]);
  const std::string text = JapaneseChosen()
                               ? platform::Format(Localized(Text::kCompareBytes), p, offset.c_str(), bytes.c_str())
                               : platform::Format(Localized(Text::kCompareBytes), offset.c_str(), p, bytes.c_str());
  return Ask(callback, code::kCompareBytes, text);
}

}  // namespace qhdec
