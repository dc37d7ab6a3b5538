/*
 * Gives the packer one host-independent view of its inputs: their kind, size, modification time
 * and, off Windows, mode. It also lists folders, joins paths, converts host names to the CP932
 * names stored in the archive, and turns paths into text fit for messages. Each function is a thin
 * layer over the platform library.
 */
#include "qhpack/tool/host_files.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/directory_listing.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/text.h"
#include "qhpack/tool/stored_name.h"

namespace qhpack {

InputStatus ExamineInput(const std::string& path) {
  InputStatus result;
#if defined(_WIN32)
  platform::FileStatus status;
  // When the status cannot be had, the result keeps its default values.
  if (!platform::GetFileStatus(path, status)) return result;
  result.kind = status.isFolder ? InputKind::kFolder : InputKind::kRegular;
  result.size = status.size;
  result.time = status.modifiedTime;
#else
  // The kind of a special file is named in the message, so the name itself is examined
  // first, and what a link leads to after.
  platform::FileStatus st;
  if (!platform::GetLinkStatus(path, st)) return result;
  result.viaLink = st.isLink;
  // The second call follows the link and overwrites st, so the kind, size and time below belong to
  // the target. A link whose target cannot be examined is reported as dangling.
  if (result.viaLink && !platform::GetFileStatus(path, st)) {
    result.kind = InputKind::kDanglingLink;
    return result;
  }
  using Special = platform::FileStatus::Special;
  if (st.isRegular) result.kind = InputKind::kRegular;
  else if (st.isFolder) result.kind = InputKind::kFolder;
  else if (st.special == Special::kFifo) result.kind = InputKind::kFifo;
  else if (st.special == Special::kSocket) result.kind = InputKind::kSocket;
  else if (st.special == Special::kDevice) result.kind = InputKind::kDevice;
  else result.kind = InputKind::kOther;
  result.size = st.size;
  result.time = st.modifiedTime;
  // Only this branch sets the mode; the Windows branch never does.
  result.modeKnown = true;
  result.mode = st.mode;
#endif
  return result;
}

bool ListInputFolder(const std::string& path, std::vector<std::string>& names) {
  std::vector<platform::FolderItem> items;
  // Cleared first, so a folder that cannot be listed leaves no names behind.
  names.clear();
  if (!platform::ListFolder(path, items)) return false;
  for (const platform::FolderItem& item : items) names.push_back(item.name);
  return true;
}

std::string JoinInputPath(const std::string& folder, const std::string& name) {
  return platform::hostpath::Join(folder, name);
}

bool StoredComponent(const std::string& name, std::string& stored) { return platform::HostToCp932(name, stored); }

bool StoredNameOfArgument(const std::string& path, std::string& stored) {
  std::string cp932Path;
  if (!platform::Cp932PathFromHost(path, cp932Path)) return false;
  stored = StoredName(cp932Path);
  return true;
}

std::string ShownPath(const std::string& path) { return platform::ShownText(path); }

bool OutputIsTerminal() { return platform::StdoutIsTerminal(); }

}  // namespace qhpack
