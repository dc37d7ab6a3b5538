#include "qhpack/tool/host_files.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>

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
  if (!platform::GetFileStatus(path, status)) return result;
  result.kind = status.isFolder ? InputKind::kFolder : InputKind::kRegular;
  result.size = status.size;
  result.time = status.modifiedTime;
#else
  // Host paths reach the system byte for byte. The kind of a special file is named in the
  // message, which the platform's status does not tell, so it is asked here.
  struct stat link;
  if (lstat(path.c_str(), &link) != 0) return result;
  result.viaLink = S_ISLNK(link.st_mode);
  struct stat st = link;
  if (result.viaLink && stat(path.c_str(), &st) != 0) {
    result.kind = InputKind::kDanglingLink;
    return result;
  }
  if (S_ISREG(st.st_mode)) result.kind = InputKind::kRegular;
  else if (S_ISDIR(st.st_mode)) result.kind = InputKind::kFolder;
  else if (S_ISFIFO(st.st_mode)) result.kind = InputKind::kFifo;
  else if (S_ISSOCK(st.st_mode)) result.kind = InputKind::kSocket;
  else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) result.kind = InputKind::kDevice;
  else result.kind = InputKind::kOther;
  result.size = static_cast<std::int64_t>(st.st_size);
  result.time = static_cast<std::int64_t>(st.st_mtime);
  result.modeKnown = true;
  result.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
#endif
  return result;
}

bool ListInputFolder(const std::string& path, std::vector<std::string>& names) {
  std::vector<platform::FolderItem> items;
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

bool OutputIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdout)) != 0;
#else
  return isatty(STDOUT_FILENO) != 0;
#endif
}

}  // namespace qhpack
