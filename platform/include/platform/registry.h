// The system registry by key path. Every call opens the key, acts and closes it again, so
// no handle outlives a call. The POSIX stand-in keeps the registry in files under the
// folder named by the environment variable QH_REGISTRY_DIR (one folder per key, key names
// compared without regard to ASCII case); without that variable every call fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class RegistryRoot { kCurrentUser, kLocalMachine };
enum class RegistryAccess { kRead, kWrite };

// True when the key exists and can be opened with the given access.
bool RegistryKeyOpens(RegistryRoot root, const std::string& path, RegistryAccess access);

// Number of values of the key.
bool RegistryCountValues(RegistryRoot root, const std::string& path, std::uint32_t& count);

// Name of the value at enumeration `index`; fails when the name and its terminating NUL
// need more than `capacity` bytes.
bool RegistryValueName(RegistryRoot root, const std::string& path, std::uint32_t index, std::size_t capacity,
                       std::string& name);

// Data of a value as text (up to its first NUL). Fails when the data needs more than
// `capacity` bytes. `byteCount` is the stored size in bytes (0 for a value without data).
bool RegistryReadText(RegistryRoot root, const std::string& path, const std::string& name, std::size_t capacity,
                      std::string& text, std::size_t& byteCount);

// Opens `parentPath` for writing and deletes its subkey `subkey` (which must have no
// subkeys of its own).
bool RegistryDeleteSubkey(RegistryRoot root, const std::string& parentPath, const std::string& subkey);

// Creates the key (and its parents) when missing and sets a text value.
bool RegistryWriteText(RegistryRoot root, const std::string& path, const std::string& name, const std::string& text);

}  // namespace platform
