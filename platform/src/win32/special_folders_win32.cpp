/*
 * Finds the Windows folder, the system folder and the Start menu programs folder; the first two
 * share a helper that retries once with the buffer size the system asks for.
 */
#include <windows.h>
#include <shlobj.h>

#include "platform/special_folders.h"

namespace platform {
namespace {

template <typename Get>
std::string FolderFrom(Get get) {
  std::string buffer(MAX_PATH, '\0');
  UINT n = get(buffer.data(), static_cast<UINT>(buffer.size()));
  // A return of 0 means the query failed.
  if (n == 0) return {};
  if (n >= buffer.size()) {  // the answer is the size needed
    buffer.assign(n, '\0');
    n = get(buffer.data(), static_cast<UINT>(buffer.size()));
    // A second answer still too large for the buffer means the folder changed between the calls,
    // and gives empty text.
    if (n == 0 || n >= buffer.size()) return {};
  }
  buffer.resize(n);
  return buffer;
}

}  // namespace

std::string WindowsFolder() {
  return FolderFrom([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); });
}

std::string SystemFolder() {
  return FolderFrom([](char* b, UINT n) { return GetSystemDirectoryA(b, n); });
}

std::string ProgramsMenuFolder() {
  LPITEMIDLIST list = nullptr;
  // Fails with empty text when the system has no location or returns no item list.
  if (SHGetSpecialFolderLocation(nullptr, CSIDL_PROGRAMS, &list) != S_OK || !list) return {};
  char buffer[MAX_PATH] = {};
  const BOOL ok = SHGetPathFromIDListA(list, buffer);
  // The item list belongs to the caller and is freed before the result is built, whether or not
  // the path lookup worked.
  CoTaskMemFree(list);
  return ok ? std::string(buffer) : std::string();
}

}  // namespace platform
