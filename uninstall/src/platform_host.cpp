/*
 * Implements UninstallHost on the real system by forwarding each call to the platform layer. The
 * uninstallers speak CP932 paths; on Windows these pass through unchanged. Elsewhere, ToHost
 * converts them to host paths and FromHost converts host paths back. A host name that has no CP932
 * form is kept raw and recorded in rawNames_, keyed by the spelling the uninstaller will use.
 * FindFiles and FromHost record such names and ToHost reads them, so a raw name resolves only
 * after one of those calls has returned it.
 */
#include "uninstall/platform_host.h"

#include "platform/cp932.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/special_folders.h"
#include "platform/string_table.h"
#include "platform/system.h"
#include "platform/text.h"

namespace uninstall {

// A remembered raw spelling must match up to a component boundary: a remembered "C:\ab" does not
// capture "C:\abc". The remainder after it is converted and joined to the host path with '/'.
std::string PlatformHost::ToHost(const std::string& cp932Path) const {
#if defined(_WIN32)
  return cp932Path;
#else
  // The longest remembered raw name that the path starts with, as a whole component.
  for (auto it = rawNames_.rbegin(); it != rawNames_.rend(); ++it) {
    const std::string& raw = it->first;
    if (cp932Path.compare(0, raw.size(), raw) != 0) continue;
    // An exact match is returned as the recorded host path without any conversion.
    if (cp932Path.size() == raw.size()) return it->second;
    const char next = cp932Path[raw.size()];
    if (next != '\\' && next != '/') continue;
    return it->second + "/" + platform::HostPathFromCp932(cp932Path.substr(raw.size() + 1));
  }
  // With no remembered prefix, the whole path is converted.
  return platform::HostPathFromCp932(cp932Path);
#endif
}

// A host path that converts comes back as CP932. Otherwise its raw bytes are returned and recorded
// as mapping to themselves, so a later ToHost passes them through unconverted.
std::string PlatformHost::FromHost(const std::string& hostPath) {
#if defined(_WIN32)
  return hostPath;
#else
  std::string cp932;
  if (platform::Cp932PathFromHost(hostPath, cp932)) return cp932;
  rawNames_[hostPath] = hostPath;
  return hostPath;
#endif
}

bool PlatformHost::KeyOpens(RegistryRoot root, const std::string& path, RegistryAccess access) {
  return platform::RegistryKeyOpens(root, path, access);
}
bool PlatformHost::CountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) {
  return platform::RegistryCountValues(root, path, count);
}
bool PlatformHost::ValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                             std::string& name) {
  return platform::RegistryValueName(root, path, index, capacity, name);
}
bool PlatformHost::ReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                            std::string& text, std::size_t& byteCount) {
  return platform::RegistryReadText(root, path, name, capacity, text, byteCount);
}
bool PlatformHost::DeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) {
  return platform::RegistryDeleteSubkey(root, parentPath, subkey);
}
// Every path argument from here on goes through ToHost before reaching the platform layer.
bool PlatformHost::GetAttributes(const std::string& path, bool& isFolder) {
  return platform::GetPathAttributes(ToHost(path), isFolder);
}
bool PlatformHost::DeleteFile(const std::string& path) { return platform::RemoveFile(ToHost(path)); }
bool PlatformHost::RemoveFolder(const std::string& path) { return platform::RemoveFolder(ToHost(path)); }
bool PlatformHost::FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  // The search runs on the host spelling, while the results must come back in the spelling the
  // caller will join them to.
  const std::string hostPattern = ToHost(pattern);
  if (!platform::FindFiles(hostPattern, found)) return false;
#if !defined(_WIN32)
  // The uninstaller joins each name to the pattern's folder as it wrote it.
  std::size_t cut = 0;
  // Same scan as LastComponent: the folder is cut after the last CP932 separator or colon of the
  // pattern as written.
  for (std::size_t i = 0; i < pattern.size(); i = platform::cp932::Next(pattern, i))
    if (platform::cp932::IsSeparator(pattern, i) || pattern[i] == ':') cut = i + 1;
  const std::string folder = pattern.substr(0, cut);
  // The host pattern's folder ends at its last '/'. With no '/' it is empty and names are recorded
  // bare.
  const std::size_t slash = hostPattern.rfind('/');
  const std::string hostFolder = slash == std::string::npos ? std::string() : hostPattern.substr(0, slash + 1);
  for (FoundFile& entry : found) {
    std::string name;
    // A name is replaced only if it converts and the converted name holds no separator. Otherwise
    // the raw name stays, and folder plus name is recorded so that the path Collect builds from it
    // maps back to the host file.
    if (platform::Cp932PathFromHost(entry.name, name) && platform::cp932::LastComponent(name) == name) {
      entry.name = name;
    } else {
      rawNames_[folder + entry.name] = hostFolder + entry.name;
    }
  }
#endif
  return true;
}
// An empty result stays empty, so callers such as BuildInfCommand and DeleteAtRestart fall back to
// the long path.
std::string PlatformHost::ShortPathName(const std::string& path) {
  const std::string shortPath = platform::ShortPathName(ToHost(path));
  return shortPath.empty() ? shortPath : FromHost(shortPath);
}
bool PlatformHost::DeleteAtReboot(const std::string& path) { return platform::DeleteAtReboot(ToHost(path)); }
bool PlatformHost::ReadProfileSection(const std::string& file, const std::string& section,
                                      std::size_t initialCapacity, std::vector<std::string>& lines) {
  return platform::ReadProfileSection(ToHost(file), section, initialCapacity, lines);
}
bool PlatformHost::WriteProfileSection(const std::string& file, const std::string& section,
                                       const std::vector<std::string>& lines) {
  return platform::WriteProfileSection(ToHost(file), section, lines);
}
void PlatformHost::FlushProfileCache(const std::string& file) { platform::FlushProfileCache(ToHost(file)); }
// System folders come back in the uninstaller's spelling so they can be joined and passed back
// through ToHost.
std::string PlatformHost::WindowsFolder() { return FromHost(platform::WindowsFolder()); }
std::string PlatformHost::SystemFolder() { return FromHost(platform::SystemFolder()); }
std::string PlatformHost::ProgramsMenuFolder() { return FromHost(platform::ProgramsMenuFolder()); }
bool PlatformHost::IsNtFamily() { return platform::IsNtFamily(); }
bool PlatformHost::RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) {
#if defined(_WIN32)
  return platform::RunProcessAndWait(applicationPath, commandLine);
#else
  // The stand-in passes the blank-separated words as arguments: each becomes host text the
  // way a path does (a word without a separator is only converted).
  std::string hostLine;
  std::size_t start = 0;
  // Using <= lets an empty line or a trailing space still produce one final, possibly empty, word.
  while (start <= commandLine.size()) {
    std::size_t end = commandLine.find(' ', start);
    if (end == std::string::npos) end = commandLine.size();
    if (start > 0) hostLine.push_back(' ');
    hostLine += ToHost(commandLine.substr(start, end - start));
    start = end + 1;
  }
  return platform::RunProcessAndWait(ToHost(applicationPath), hostLine);
#endif
}
void PlatformHost::Sleep(unsigned int milliseconds) { platform::SleepMilliseconds(milliseconds); }
std::string PlatformHost::OwnProgramPath() { return FromHost(platform::OwnProgramPath()); }
int PlatformHost::ShowMessage(const std::string& text, const std::optional<std::string>& caption, unsigned int style) {
  // An absent caption selects the platform's default-caption message box, as the interface
  // promises.
  if (!caption) return platform::ShowMessageBoxDefaultCaption(nullptr, text, style);
  return platform::ShowMessageBox(nullptr, text, *caption, style);
}
int PlatformHost::ShowConfirmationDialog(int resourceId, const std::string& consoleText) {
  return platform::ShowModalDialog(resourceId, consoleText);
}
std::string PlatformHost::LoadString(unsigned int id, std::size_t capacity, const std::string& fallback) {
  return platform::LoadResourceString(id, capacity, fallback);
}

}  // namespace uninstall
