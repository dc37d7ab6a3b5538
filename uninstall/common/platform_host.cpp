/*
 * Implements every UninstallHost operation by handing its arguments unchanged to the matching
 * platform call and returning that result as it is. No state is kept between calls, so the methods
 * can be called in any order. The uninstall logic takes any UninstallHost, and this one connects
 * it to the real registry, files, profile sections, processes, string table and dialogs.
 */
#include "platform_host.h"

#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/special_folders.h"
#include "platform/string_table.h"
#include "platform/system.h"

namespace uninstall {

bool PlatformHost::KeyOpens(RegistryRoot root, const std::string& path, RegistryAccess access) {
  return platform::RegistryKeyOpens(root, path, access);
}
bool PlatformHost::CountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) {
  return platform::RegistryCountValues(root, path, count);
}
bool PlatformHost::ValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                             std::string& name) {
  // The capacity is passed through and bounds the name the platform reads.
  return platform::RegistryValueName(root, path, index, capacity, name);
}
bool PlatformHost::ReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                            std::string& text, std::size_t& byteCount) {
  return platform::RegistryReadText(root, path, name, capacity, text, byteCount);
}
bool PlatformHost::DeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) {
  return platform::RegistryDeleteSubkey(root, parentPath, subkey);
}
bool PlatformHost::GetAttributes(const std::string& path, bool& isFolder) {
  return platform::GetPathAttributes(path, isFolder);
}
// Deleting a file maps to the platform's RemoveFile.
bool PlatformHost::DeleteFile(const std::string& path) { return platform::RemoveFile(path); }
bool PlatformHost::RemoveFolder(const std::string& path) { return platform::RemoveFolder(path); }
bool PlatformHost::FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  return platform::FindFiles(pattern, found);
}
std::string PlatformHost::ShortPathName(const std::string& path) { return platform::ShortPathName(path); }
bool PlatformHost::DeleteAtReboot(const std::string& path) { return platform::DeleteAtReboot(path); }
bool PlatformHost::ReadProfileSection(const std::string& file, const std::string& section,
                                      std::size_t initialCapacity, std::vector<std::string>& lines) {
  return platform::ReadProfileSection(file, section, initialCapacity, lines);
}
bool PlatformHost::WriteProfileSection(const std::string& file, const std::string& section,
                                       const std::vector<std::string>& lines) {
  return platform::WriteProfileSection(file, section, lines);
}
void PlatformHost::FlushProfileCache(const std::string& file) { platform::FlushProfileCache(file); }
std::string PlatformHost::WindowsFolder() { return platform::WindowsFolder(); }
std::string PlatformHost::SystemFolder() { return platform::SystemFolder(); }
std::string PlatformHost::ProgramsMenuFolder() { return platform::ProgramsMenuFolder(); }
bool PlatformHost::IsNtFamily() { return platform::IsNtFamily(); }
bool PlatformHost::RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) {
  return platform::RunProcessAndWait(applicationPath, commandLine);
}
// Sleep maps to the platform's SleepMilliseconds.
void PlatformHost::Sleep(unsigned int milliseconds) { platform::SleepMilliseconds(milliseconds); }
std::string PlatformHost::OwnProgramPath() { return platform::OwnProgramPath(); }
int PlatformHost::ShowMessage(const std::string& text, const std::optional<std::string>& caption, unsigned int style) {
  // Only an absent caption takes the default one; an empty caption is still passed as a caption.
  // The box has no owner window.
  if (!caption) return platform::ShowMessageBoxDefaultCaption(nullptr, text, style);
  return platform::ShowMessageBox(nullptr, text, *caption, style);
}
int PlatformHost::ShowConfirmationDialog(int resourceId, const std::string& consoleText) {
  // The resource id and the console text both go to the platform's modal dialog.
  return platform::ShowModalDialog(resourceId, consoleText);
}
std::string PlatformHost::LoadString(unsigned int id, std::size_t capacity, const std::string& fallback) {
  // The capacity and the fallback text are passed through to the resource string loader.
  return platform::LoadResourceString(id, capacity, fallback);
}

}  // namespace uninstall
