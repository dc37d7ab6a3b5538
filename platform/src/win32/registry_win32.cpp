/*
 * Wraps registry access under the current-user or local-machine root: testing whether a key opens,
 * counting and naming its values, reading and writing text values, and deleting a subkey. Each
 * call opens its key through OpenKey, which closes it when the call returns, so no key handle
 * outlives a call.
 */
#include <windows.h>

#include "platform/registry.h"

namespace platform {
namespace {

// Any root other than the current user maps to the local machine.
HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::kCurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// Owns one open key for the length of a call.
class OpenKey {
 public:
  OpenKey(RegistryRoot root, const std::string& path, REGSAM access) {
    // On failure key_ is reset to null, which get() reports and the destructor skips.
    if (RegOpenKeyExA(RootKey(root), path.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool RegistryKeyOpens(RegistryRoot root, const std::string& path, RegistryAccess access) {
  OpenKey key(root, path, access == RegistryAccess::kRead ? KEY_READ : KEY_WRITE);
  return key.get() != nullptr;
}

bool RegistryCountValues(RegistryRoot root, const std::string& path, std::uint32_t& count) {
  OpenKey key(root, path, KEY_READ);
  if (!key.get()) return false;
  DWORD values = 0;
  // Only the value count is asked for; every other output is passed as null.
  if (RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  count = values;
  return true;
}

bool RegistryValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                       std::string& name) {
  OpenKey key(root, path, KEY_READ);
  // A zero capacity cannot hold even the terminating NUL, so it fails before any query.
  if (!key.get() || capacity == 0) return false;
  std::string buffer(capacity, '\0');
  // On input length is the buffer size including the NUL; on success it becomes the name's length
  // without it.
  DWORD length = static_cast<DWORD>(capacity);
  if (RegEnumValueA(key.get(), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  // Keeps length characters when they fit and otherwise cuts to capacity - 1, so the name never
  // runs past the buffer.
  buffer.resize(length < capacity ? length : capacity - 1);
  name = buffer;
  return true;
}

bool RegistryReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                      std::string& text, std::size_t& byteCount) {
  OpenKey key(root, path, KEY_READ);
  if (!key.get()) return false;
  std::string buffer(capacity + 1, '\0');  // one spare byte so unterminated data still ends in NUL
  // Only capacity bytes are offered to the query, so the spare byte at the end is never written
  // and stays NUL.
  DWORD size = static_cast<DWORD>(capacity);
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
      ERROR_SUCCESS)
    return false;
  // byteCount is the size of the stored data as the registry reports it, including any terminating
  // NUL stored with it.
  byteCount = size;
  // The text stops at the first NUL, so data with embedded NULs is cut there.
  text.assign(buffer.c_str());
  return true;
}

bool RegistryDeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey) {
  OpenKey key(root, parentPath, KEY_WRITE);
  if (!key.get()) return false;
  // A subkey that has subkeys of its own is not removed, and the call then fails.
  return RegDeleteKeyA(key.get(), subkey.c_str()) == ERROR_SUCCESS;
}

bool RegistryWriteText(RegistryRoot root, const std::string& path, const std::string& name, const std::string& text) {
  HKEY key = nullptr;
  // Opens the key, creating it and any missing parent keys along the path.
  if (RegCreateKeyExA(RootKey(root), path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const LONG result = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>(text.size() + 1));
  // The key is closed whether or not the write worked, before the result is returned.
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace platform
