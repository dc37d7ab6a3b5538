#include "qhdec/output_writer.h"

#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/text.h"
#include "qhdec/output_file.h"
#include "qhdec/paths.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

// `path` as the console shows it: control characters of the names in it escaped.
void Report(engine::ExtractCallback& callback, std::int32_t messageCode, Text text, const std::string& path) {
  const std::string message = platform::Format(Localized(text), platform::ShownText(path).c_str());
  callback.Message(message.c_str(), &messageCode);
}

// The Windows runtime's status query refuses a path whose last byte is 0x5C even when it
// is the second byte of a character ("\x95\x5C"); "\." behind it names the same folder.
bool FolderExists(const std::string& path) {
  platform::FileStatus status;
  if (platform::GetFileStatus(path, status)) return status.isFolder;  // a file in the way is no folder
  return !path.empty() && path.back() == '\\' && platform::GetFileStatus(path + "\\.", status) && status.isFolder;
}

}  // namespace

bool MakeFolders(const std::string& folderPart, engine::ExtractCallback& callback) {
  platform::FileStatus status;
  if (folderPart.empty() || platform::GetFileStatus(folderPart, status)) return true;
  std::vector<bool> separators(folderPart.size(), false);
  for (std::size_t p = 0; p < folderPart.size(); ++p) separators[p] = platform::hostpath::IsSeparator(folderPart, p);
  for (std::size_t p = RootLength(folderPart); p < folderPart.size(); ++p) {
    if (!separators[p] || p == 0) continue;
    const std::string prefix = folderPart.substr(0, p);
    if (separators[p - 1]) continue;  // "a\\b": the empty component is no folder
    if (FolderExists(prefix)) continue;
    if (!platform::MakeFolder(prefix)) {
      Report(callback, code::kFolderNotMade, Text::kFolderNotMade, prefix);
      return false;
    }
  }
  return true;
}

std::int32_t WriteEntry(const engine::Directory& directory, const std::string& folder, const std::int32_t* index,
                        const std::uint8_t* data) {
  engine::ExtractCallback& callback = *directory.callback;
  const std::int32_t i = *index;
  const std::string name(directory.name(i));
  // The stored name is CP932; it becomes a host name before it meets the host folder. A
  // name that could leave the folder, or whose path runs through a link standing in it,
  // is skipped: the link could lead anywhere.
  std::string relative;
  if (!EntryHostPath(name, relative) || platform::PathCrossesLink(folder, relative)) {
    Report(callback, code::kUnsafeName, Text::kUnsafeName, platform::ShownStoredName(name));
    return kWriteSkipped;
  }
  const std::string path = WithTrailingSeparator(folder) + relative;
  if (!MakeFolders(FolderPart(path), callback)) return -1;

  OutputFile file(path);
  if (!file.IsOpen()) {
    Report(callback, code::kFileNotCreated, Text::kFileNotCreated, path);
    return -1;
  }
  const std::size_t size = static_cast<std::size_t>(directory.sizes[i]);
  if (!file.Write(data, size)) {
    Report(callback, code::kFileNotWritten, Text::kFileNotWritten, path);
    return -1;  // the file's destructor removes the partial copy
  }
  switch (file.Keep()) {
    case OutputFile::KeepResult::kKept:
      break;
    case OutputFile::KeepResult::kNotWritten:
      Report(callback, code::kFileNotWritten, Text::kFileNotWritten, path);
      return -1;
    case OutputFile::KeepResult::kNotReplaced:
      Report(callback, code::kFileNotCreated, Text::kFileNotCreated, path);
      return -1;
  }
  if (!platform::SetFileTimes(path, directory.times[i])) {
    std::int32_t notice = code::kTimeNotSet;
    const std::string message = platform::Format(Localized(Text::kTimeNotSet), platform::ShownText(path).c_str());
    callback.Information(message.c_str(), &notice);
  }
  return 0;
}

}  // namespace qhdec
