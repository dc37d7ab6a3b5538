/*
 * Removes an installation recorded under a registry install key, touching the system only through
 * UninstallHost. RunArcUninstall parses the command line with ParseArcCommandLine and confirms the
 * install key exists. It then builds the message caption from the product's uninstall entry.
 * Uninstall expands the recorded path patterns through Collect into a PathList, runs the INF
 * uninstall, and removes each path with RemovePath, deferring failures to restart. Only after that
 * come DeleteStartMenuItems for listed products, RemoveKeys and a final message whose text
 * MessageText formats.
 */
#include "uninstall/arc_uninstaller.h"

#include <new>

#include "uninstall/arc_texts.h"
#include "platform/cp932.h"
#include "platform/text.h"

namespace uninstall {
namespace {

// Prefix for names given with -l; the trailing backslash lets the name be appended directly.
constexpr const char* kZovaduzoRoot = "Software\\ZovaduzoRUR\\";
// The caption starts as this path, and the install key's Uninstall value is appended to name the
// product's uninstall entry.
constexpr const char* kUninstallRoot = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr RegistryRoot kRoot = RegistryRoot::kLocalMachine;
// Capacity handed to LoadString; in the tests a 300-character table entry comes back as 127
// characters.
constexpr std::size_t kStringCapacity = 128;
// Name and data capacities used when ReadPathValues reads the numbered path values of the install
// key.
constexpr ValueLimits kValueLimits{256, 260};

// Every control byte and the space count as blanks, so a tab separates words too; NUL is excluded
// because at() returns 0 past the end.
bool IsBlank(unsigned char c) { return c >= 0x01 && c <= 0x20; }

// Text used when the string table has no entry for the id; any id other than the three named falls
// to the after-reboot text.
const char* FallbackText(unsigned int id) {
  switch (id) {
    case IDS_ALREADY_DELETED: return TEXT_ALREADY_DELETED;
    case IDS_CANNOT_DELETE: return TEXT_CANNOT_DELETE;
    case IDS_DONE: return TEXT_DONE;
    default: return TEXT_DONE_AFTER_REBOOT;
  }
}

// Only patterns containing * or ? are searched; any other pattern goes into the list verbatim.
bool HasWildcard(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

// Searches report these entries, and recursing into them would revisit the folder itself or its
// parent.
bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// Runs the INF uninstall and removes the listed paths; false when nothing could be done.
bool Uninstall(UninstallHost& host, const std::string& installKey, bool& rebootNeeded) {
  // Both this value and the numbered path values are read from the same install key.
  std::string infPath;
  std::size_t bytes = 0;
  // A missing InfFile, or one longer than 260 bytes, aborts before any process runs or anything is
  // deleted, so the keys survive for another attempt.
  if (!host.ReadText(kRoot, installKey, "InfFile", 260, infPath, bytes)) return false;
  // NT-family systems get the setupapi runner; older systems get setupx.
  const InfCommand command =
      BuildInfCommand(host, host.IsNtFamily() ? InfRunner::kSetupApi : InfRunner::kSetupX, infPath);
  PathList list;
  // Patterns are expanded before the INF runs, so files the INF itself removes are still listed.
  // RemovePath then treats them as already gone. A failed Add aborts before anything runs.
  for (const std::string& pattern : ReadPathValues(host, kRoot, installKey, kValueLimits))
    if (!Collect(host, list, pattern)) return false;
  RunAndWait(host, command);
  // Collect puts a folder's contents before the folder, so each folder is emptied before
  // RemoveFolder is tried on it.
  for (const std::string& path : list.paths()) {
    // A path that stays is deferred to restart, and the final message becomes the after-reboot
    // text. In the tests, one locked file defers its own path and both folders above it.
    if (!RemovePath(host, path)) {
      DeleteAtRestart(host, path, kArcRenameSection);
      rebootNeeded = true;
    }
  }
  return true;
}

// Needs write access to the key. The install subkey is deleted first, then the key itself under
// its parent; "Software\Vendor\Tool" gives LastComponent 16, so "Tool" is deleted from
// "Software\Vendor".
void RemoveKeys(UninstallHost& host, const std::string& keyPath) {
  if (!host.KeyOpens(kRoot, keyPath, RegistryAccess::kWrite)) return;
  host.DeleteSubkey(kRoot, keyPath, "install");
  const std::size_t last = LastComponent(keyPath);
  // A trailing separator names no key of its own; nothing above the named key is touched.
  if (last == 0 || last == keyPath.size() || keyPath[last - 1] != '\\') return;
  // Only the named subkey goes, so sibling products under the same parent keep their keys.
  host.DeleteSubkey(kRoot, keyPath.substr(0, last - 1), keyPath.substr(last));
}

}  // namespace

// Skips the program name, reads two-byte options, and takes the rest as the name. For example,
// "-lu EXAMPLE32" sets only listed, stops at 'u' because it is no dash, and yields the name "u
// EXAMPLE32" with uninstall false.
ArcOptions ParseArcCommandLine(std::string_view line) {
  ArcOptions options;
  std::size_t pos = 0;
  // Reading 0 past the end makes every loop below stop at the end of the view exactly as at an
  // embedded NUL.
  auto at = [&](std::size_t i) -> unsigned char { return i < line.size() ? static_cast<unsigned char>(line[i]) : 0; };
  // A quoted program name ends at the closing quote or at any control byte. The quote is consumed,
  // so an option may follow with no blank, as in "...exe\"-u N".
  if (at(0) == '"') {
    pos = 1;
    while (at(pos) >= 0x20 && at(pos) != '"') ++pos;
    if (at(pos) == '"') ++pos;
  } else {
    while (at(pos) > 0x20) ++pos;
    if (at(pos) == ' ') ++pos;
  }
  while (IsBlank(at(pos))) ++pos;
  // Each option is a dash plus exactly one byte; letters other than l and u are consumed and
  // ignored.
  while (at(pos) == '-') {
    const unsigned char letter = at(pos + 1);
    if (letter == 0) {  // a lone dash at the end: an option without its letter
      ++pos;
      break;
    }
    if (letter == 'l') options.listed = true;
    if (letter == 'u') options.uninstall = true;
    // Advancing two bytes means combined letters are not read as separate options.
    pos += 2;
    while (IsBlank(at(pos))) ++pos;
  }
  while (IsBlank(at(pos))) ++pos;
  // The name ends where a C string would (at a NUL byte).
  std::size_t end = pos;
  while (at(end) != 0) ++end;
  // The name is kept byte for byte, trailing blanks included: "-u -l  Two Words  " yields "Two
  // Words  ". pos never exceeds the size, and end is at least pos.
  options.name = std::string(line.substr(pos < line.size() ? pos : line.size(), end - pos));
  return options;
}

// Capacity grows in steps of 16. An allocation failure comes back as false rather than an
// exception, which makes Collect and then Uninstall give up.
bool PathList::Add(const std::string& path) {
  try {
    if (paths_.size() == paths_.capacity()) paths_.reserve(paths_.capacity() + 16);
    paths_.push_back(path);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Walks by CP932 character, so a 0x5C trail byte is not a separator, while '/', '\' and ':' are.
// Examples: "a/b\c" gives 4, "\x95\" gives 0 and "d\\x95\x" gives 2; with no separator the result
// is 0.
std::size_t LastComponent(std::string_view path) {
  std::size_t result = 0;
  for (std::size_t i = 0; i < path.size(); i = platform::cp932::Next(path, i))
    if (platform::cp932::IsSeparator(path, i) || path[i] == ':') result = i + 1;
  return result;
}

// Depth-first expansion: a subfolder's contents are added before the subfolder itself, and the
// folder named by the pattern is never added. A pattern whose search fails or finds nothing, or
// that has no wildcard, is added unchanged.
bool Collect(UninstallHost& host, PathList& list, const std::string& pattern) {
  std::vector<FoundFile> found;
  if (HasWildcard(pattern) && host.FindFiles(pattern, found)) {
    // Found names are joined to the pattern's folder exactly as the pattern spells it.
    const std::string folder = pattern.substr(0, LastComponent(pattern));
    for (const FoundFile& entry : found) {
      if (IsDotName(entry.name)) continue;
      const std::string path = folder + entry.name;
      // A junction or link is removed as itself: what it points at was never installed.
      if (entry.isFolder && !entry.isLink) Collect(host, list, path + "\\*.*");
      if (!list.Add(path)) return false;
    }
    return true;
  }
  return list.Add(pattern);
}

// Returns true when there is nothing to remove (an empty path or one whose attributes cannot be
// read). A file gets one delete attempt. A folder is retried up to kRemoveTries times with
// kRemovePauseMs between tries; the tests pin this at 12 tries and 11 pauses of 30.
bool RemovePath(UninstallHost& host, const std::string& path) {
  if (path.empty()) return true;
  bool isFolder = false;
  if (!host.GetAttributes(path, isFolder)) return true;
  if (!isFolder) return host.DeleteFile(path);
  for (unsigned int attempt = 1;; ++attempt) {
    if (host.RemoveFolder(path)) return true;
    if (attempt == kRemoveTries) return false;
    host.Sleep(kRemovePauseMs);
  }
}

// The key path minus its first component names the item prefix: "Software\ZovaduzoRUR\EXAMPLE32"
// searches "<Programs>\ZovaduzoRUR\EXAMPLE32*.*". That matches "EXAMPLE32.lnk" and "EXAMPLE32
// Help.lnk" but not "OTHER Help.lnk"; the folder itself is kept.
void DeleteStartMenuItems(UninstallHost& host, const std::string& keyPath) {
  const std::string programs = host.ProgramsMenuFolder();
  // Without a Programs folder nothing is searched or deleted.
  if (programs.empty()) return;
  const std::size_t firstSeparator = keyPath.find('\\');
  if (firstSeparator == std::string::npos) return;
  const std::string tail = keyPath.substr(firstSeparator);
  // The items live in one folder of the Start Menu; a name that climbs out of it names
  // nothing there.
  if (tail.find("..") != std::string::npos || tail.find(':') != std::string::npos) return;
  const std::string pattern = programs + tail + "*.*";
  std::vector<FoundFile> found;
  if (!host.FindFiles(pattern, found)) return;
  const std::string folder = pattern.substr(0, LastComponent(pattern));
  for (const FoundFile& entry : found) {
    if (IsDotName(entry.name)) continue;
    // The first delete that fails ends the loop, leaving later items in place without any message.
    if (!host.DeleteFile(folder + entry.name)) return;
  }
}

std::string MessageText(UninstallHost& host, unsigned int id, const std::string& caption) {
  // Any text a loaded format contains besides %s and %% is copied literally, so "%d" survives and
  // a lone trailing '%' stays as is.
  const std::string format = host.LoadString(id, kStringCapacity, FallbackText(id));
  // The loaded text is used as a format with the caption as its one argument; only "%s"
  // and "%%" are honoured, so no text can make the formatting read past its argument.
  std::string text;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      text += caption;
      ++i;
    } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
      text.push_back('%');
      ++i;
    } else {
      text.push_back(format[i]);
    }
  }
  return text;
}

// Returns 0 on every path. Nothing is read from the host unless both a name and -u are present.
// The keys are removed only after Uninstall succeeds.
int RunArcUninstall(UninstallHost& host, std::string_view commandLine) {
  const ArcOptions options = ParseArcCommandLine(commandLine);
  if (options.name.empty()) return 0;
  // Without -l the name is taken as the full key path under HKLM.
  const std::string keyPath = options.listed ? kZovaduzoRoot + options.name : options.name;
  const std::string installKey = keyPath + "\\install";
  if (!options.uninstall) return 0;

  // A missing install key means the product is already gone: the already-deleted message is shown
  // with the system's default caption.
  if (!host.KeyOpens(kRoot, installKey, RegistryAccess::kRead)) {
    host.ShowMessage(MessageText(host, IDS_ALREADY_DELETED, std::string()), std::nullopt, kArcMessageStyle);
    return 0;
  }

  // The caption falls back step by step. It starts as the bare uninstall root, gets the Uninstall
  // value (up to 200 bytes) appended, and becomes the DisplayName only if that entry key opens and
  // the name reads.
  std::string caption = kUninstallRoot;
  std::string text;
  std::size_t bytes = 0;
  if (host.ReadText(kRoot, installKey, "Uninstall", 200, text, bytes)) caption += text;
  if (host.KeyOpens(kRoot, caption, RegistryAccess::kRead) &&
      host.ReadText(kRoot, caption, "DisplayName", 260, text, bytes))
    caption = text;

  bool rebootNeeded = false;
  // On failure the keys stay, so the uninstall can be run again.
  if (!Uninstall(host, installKey, rebootNeeded)) {
    host.ShowMessage(MessageText(host, IDS_CANNOT_DELETE, std::string()), std::nullopt, kArcMessageStyle);
    return 0;
  }
  // Start Menu items exist only for listed products, whose key path always has a first component
  // to strip.
  if (options.listed) DeleteStartMenuItems(host, keyPath);
  RemoveKeys(host, keyPath);
  // The caption is both the format argument and the window caption of the final message.
  host.ShowMessage(MessageText(host, rebootNeeded ? IDS_DONE_AFTER_REBOOT : IDS_DONE, caption), caption,
                   kArcMessageStyle);
  return 0;
}

}  // namespace uninstall
