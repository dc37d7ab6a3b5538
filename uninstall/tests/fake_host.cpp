/*
 * Implements the uninstall host in memory so tests can run uninstall code without touching the
 * real system. Registry keys sit in a map under a lower-cased id, and files and folders sit in a
 * list in creation order. Profile sections sit in maps nested by lower-cased file and section.
 * Tests build the starting state with the set-up methods, set the public switches, and then run
 * the code under test. Each overridden call reads or changes those stores and appends to `log`, so
 * tests can check both the end state and the order of changes.
 */
#include "fake_host.h"

#include <algorithm>

namespace uninstall::testing {

// Only ASCII A to Z are changed, so bytes of multibyte characters pass through untouched.
std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

namespace {

// Any root other than kCurrentUser is named HKLM.
std::string RootName(RegistryRoot root) { return root == RegistryRoot::kCurrentUser ? "HKCU" : "HKLM"; }

// Returns the text before the last backslash: "C:\\Qh1\\a.dll" gives "C:\\Qh1", and a path with no
// backslash gives an empty string.
std::string ParentOf(const std::string& path) {
  const std::size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// '*' and '?' without regard to case; "*.*" matches every name, as on Windows.
bool Matches(const std::string& pattern, const std::string& name) {
  // Without this shortcut, "*.*" would require a dot, and a folder such as "sub" would not match.
  if (pattern == "*.*") return true;
  const std::string p = Lower(pattern), n = Lower(name);
  std::function<bool(std::size_t, std::size_t)> match = [&](std::size_t i, std::size_t j) -> bool {
    if (i == p.size()) return j == n.size();
    // A star first tries matching nothing, then consumes one character of the name and tries
    // again. For example, "*.dll" against "a.dll" skips "a" and then matches ".dll" letter by
    // letter.
    if (p[i] == '*') return match(i + 1, j) || (j < n.size() && match(i, j + 1));
    if (j < n.size() && (p[i] == '?' || p[i] == n[j])) return match(i + 1, j + 1);
    return false;
  };
  return match(0, 0);
}

}  // namespace

// Trailing backslashes are dropped and the path is lower-cased, while the root stays upper case.
// For example, (kLocalMachine, "Software\\X\\") gives "HKLM\\software\\x", so different spellings
// of one key share one id.
std::string FakeHost::KeyId(RegistryRoot root, const std::string& path) {
  std::string trimmed = path;
  while (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
  return RootName(root) + "\\" + Lower(trimmed);
}

// Creates the key and every prefix of it, so "a\\b\\c" inserts "a", "a\\b" and "a\\b\\c". An
// existing key keeps the spelling it was first given.
void FakeHost::AddKey(RegistryRoot root, const std::string& path) {
  std::string partial;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t cut = path.find('\\', start);
    partial = path.substr(0, cut == std::string::npos ? path.size() : cut);
    auto& key = keys_[KeyId(root, partial)];
    if (key.path.empty()) key.path = partial;
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
}

// A name that matches case-insensitively is overwritten in place, keeping its first spelling and
// position. A new name is appended, so insertion order is the enumeration order that ValueName
// indexes follow.
void FakeHost::SetValue(RegistryRoot root, const std::string& path, const std::string& name, const std::string& data) {
  AddKey(root, path);
  auto& values = keys_[KeyId(root, path)].values;
  for (auto& value : values)
    if (Lower(value.first) == Lower(name)) {
      value.second = data;
      return;
    }
  values.emplace_back(name, data);
}

bool FakeHost::HasKey(RegistryRoot root, const std::string& path) const { return FindKey(root, path) != nullptr; }

const FakeHost::Key* FakeHost::FindKey(RegistryRoot root, const std::string& path) const {
  auto it = keys_.find(KeyId(root, path));
  return it == keys_.end() ? nullptr : &it->second;
}

std::vector<std::string> FakeHost::ValueNames(RegistryRoot root, const std::string& path) const {
  std::vector<std::string> names;
  if (const Key* key = FindKey(root, path))
    for (const auto& value : key->values) names.push_back(value.first);
  return names;
}

// The requested access is ignored, and any existing key opens.
bool FakeHost::KeyOpens(RegistryRoot root, const std::string& path, RegistryAccess) {
  return FindKey(root, path) != nullptr;
}

bool FakeHost::CountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) {
  const Key* key = FindKey(root, path);
  if (!key) return false;
  count = static_cast<std::uint32_t>(key->values.size());
  return true;
}

bool FakeHost::ValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                         std::string& name) {
  const Key* key = FindKey(root, path);
  // The capacity counts the terminator, so the name "10" needs a capacity of at least 3.
  if (!key || index >= key->values.size() || key->values[index].first.size() + 1 > capacity) return false;
  name = key->values[index].first;
  return true;
}

// Finds the first value whose name matches case-insensitively. The capacity and byteCount both
// include the terminator, so the data "C:\\x" reports 5 bytes.
bool FakeHost::ReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                        std::string& text, std::size_t& byteCount) {
  const Key* key = FindKey(root, path);
  if (!key) return false;
  for (const auto& value : key->values) {
    if (Lower(value.first) != Lower(name)) continue;
    if (value.second.size() + 1 > capacity) return false;
    text = value.second;
    byteCount = value.second.size() + 1;
    return true;
  }
  return false;
}

// Fails, with no log entry, when the parent is missing, the subkey name is empty, the key is
// missing, or any key lies beneath it. The log records the path as it was passed, not as it was
// first spelled.
bool FakeHost::DeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) {
  if (!FindKey(root, parentPath) || subkey.empty()) return false;
  const std::string id = KeyId(root, parentPath + "\\" + subkey);
  if (keys_.find(id) == keys_.end()) return false;
  for (const auto& [other, key] : keys_)
    if (other.size() > id.size() && other.compare(0, id.size() + 1, id + "\\") == 0) return false;
  keys_.erase(id);
  log.push_back("regdel " + RootName(root) + "\\" + parentPath + "\\" + subkey);
  return true;
}

void FakeHost::AddFolder(const std::string& path) { entries_.push_back({path, true, false}); }
void FakeHost::AddFile(const std::string& path) { entries_.push_back({path, false, false}); }

// Marks every entry with that path, in any case.
void FakeHost::Lock(const std::string& path) {
  for (Entry& entry : entries_)
    if (Lower(entry.path) == Lower(path)) entry.locked = true;
}

bool FakeHost::Exists(const std::string& path) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return Lower(e.path) == Lower(path); });
}

std::vector<std::string> FakeHost::Remaining() const {
  std::vector<std::string> paths;
  for (const Entry& entry : entries_) paths.push_back(entry.path);
  return paths;
}

// The argument must already be lower case, because only the entries' parents are lower-cased here.
bool FakeHost::HasChildren(const std::string& lowerPath) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return Lower(ParentOf(e.path)) == lowerPath; });
}

bool FakeHost::GetAttributes(const std::string& path, bool& isFolder) {
  for (const Entry& entry : entries_)
    if (Lower(entry.path) == Lower(path)) {
      isFolder = entry.isFolder;
      return true;
    }
  return false;
}

// Acts only on the first matching entry. A folder or locked entry makes the call fail without a
// log line.
bool FakeHost::DeleteFile(const std::string& path) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (Lower(it->path) != Lower(path)) continue;
    if (it->isFolder || it->locked) return false;
    entries_.erase(it);
    log.push_back("delete " + path);
    return true;
  }
  return false;
}

bool FakeHost::RemoveFolder(const std::string& path) {
  // Counts each call under the exact spelling passed, including calls that fail.
  ++removeFolderTries[path];
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (Lower(it->path) != Lower(path)) continue;
    // A folder fails to go while any entry still lists it as parent, for example "C:\\Qh1" while
    // "C:\\Qh1\\also-not" remains.
    if (!it->isFolder || it->locked || HasChildren(Lower(path))) return false;
    entries_.erase(it);
    log.push_back("rmdir " + path);
    return true;
  }
  return false;
}

bool FakeHost::FindFiles(const std::string& pattern, std::vector<FoundFile>& found) {
  found.clear();
  const std::string folder = Lower(ParentOf(pattern));
  // When there is no backslash, npos plus one wraps to 0, and the whole pattern is taken as the
  // name.
  const std::string name = pattern.substr(pattern.rfind('\\') + 1);
  // The dot entries appear only when the folder itself is an entry. "*.*" returns them, while a
  // pattern such as "*.dll" does not.
  if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return Lower(e.path) == folder; })) {
    // A real search gives "." and ".." first in a folder.
    if (Matches(name, ".")) found.push_back({".", true, false});
    if (Matches(name, "..")) found.push_back({"..", true, false});
  }
  for (const Entry& entry : entries_) {
    if (Lower(ParentOf(entry.path)) != folder) continue;
    const std::string leaf = entry.path.substr(entry.path.rfind('\\') + 1);
    if (Matches(name, leaf)) found.push_back({leaf, entry.isFolder, false});
  }
  return !found.empty();
}

// A mapped short form wins; otherwise an existing path comes back unchanged, and an unknown path
// gives an empty string.
std::string FakeHost::ShortPathName(const std::string& path) {
  auto it = shortNames.find(Lower(path));
  if (it != shortNames.end()) return it->second;
  return Exists(path) ? path : std::string();
}

bool FakeHost::DeleteAtReboot(const std::string& path) {
  if (!acceptRebootDeletion) return false;
  rebootDeletions.push_back(path);
  log.push_back("defer " + path);
  return true;
}

bool FakeHost::ReadProfileSection(const std::string& file, const std::string& section, std::size_t initialCapacity,
                                  std::vector<std::string>& lines) {
  profileReadCapacities.push_back(initialCapacity);
  // Reading a missing section inserts an empty one into `profiles` and still reports success with
  // no lines.
  lines = profiles[Lower(file)][Lower(section)];
  return true;
}

bool FakeHost::WriteProfileSection(const std::string& file, const std::string& section,
                                   const std::vector<std::string>& lines) {
  profiles[Lower(file)][Lower(section)] = lines;
  log.push_back("profile " + section);
  return true;
}

void FakeHost::FlushProfileCache(const std::string&) { ++profileFlushes; }

bool FakeHost::RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine) {
  processes.push_back({applicationPath, commandLine});
  log.push_back("run");
  // Runs after the process is recorded, so a test can inspect the state at the moment the INF
  // would run.
  if (onRun) onRun();
  return true;
}

int FakeHost::ShowMessage(const std::string& text, const std::optional<std::string>& caption, unsigned int style) {
  messages.push_back({text, caption, style});
  log.push_back("message " + text);
  // Always answers 1.
  return 1;
}

int FakeHost::ShowConfirmationDialog(int, const std::string&) {
  ++dialogsShown;
  log.push_back("dialog");
  return dialogAnswer;
}

std::string FakeHost::LoadString(unsigned int id, std::size_t capacity, const std::string& fallback) {
  auto it = stringTable.find(id);
  const std::string text = it == stringTable.end() ? fallback : it->second;
  // Keeps at most capacity minus one characters, so capacity 5 turns "Hello world" into "Hell".
  // With capacity 0, the size_t subtraction wraps and the whole text is kept.
  return text.substr(0, capacity - 1);
}

}  // namespace uninstall::testing
