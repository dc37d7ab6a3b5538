// The binding of the outside archiver DLL: its library handle and one slot per entry point.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/dynamic_library.h"

namespace pakko {

// Entry points in the order they are resolved; the first kRequiredCount are required.
enum class Entry : std::size_t {
  kSevenZip, kGetVersion, kGetCursorMode, kSetCursorMode, kGetBackGroundMode, kSetBackGroundMode,
  kGetCursorInterval, kSetCursorInterval, kGetRunning, kConfigDialog, kCheckArchive, kGetFileCount,
  kQueryFunctionList,
  // optional from here on
  kOpenArchive, kCloseArchive, kFindFirst, kFindNext, kGetArcFileName, kGetArcFileSize,
  kGetArcOriginalSize, kGetArcCompressedSize, kGetArcRatio, kGetArcDate, kGetArcTime, kGetArcOSType,
  kIsSFXFile, kGetFileName, kGetOriginalSize, kGetCompressedSize, kGetRatio, kGetDate, kGetTime,
  kGetCRC, kGetAttribute, kGetOSType, kGetMethod, kGetWriteTime, kGetWriteTimeEx,
  kGetArcCreateTimeEx, kGetArcAccessTimeEx, kGetArcWriteTimeEx, kGetArcFileSizeEx,
  kGetArcOriginalSizeEx, kGetArcCompressedSizeEx, kGetOriginalSizeEx, kGetCompressedSizeEx,
  kSetOwnerWindow, kClearOwnerWindow, kKillOwnerWindowEx, kGetSubVersion, kGetArchiveType,
  kCount
};

inline constexpr std::size_t kEntryCount = static_cast<std::size_t>(Entry::kCount);
inline constexpr std::size_t kRequiredCount = static_cast<std::size_t>(Entry::kOpenArchive);
static_assert(kRequiredCount == 13 && kEntryCount == 51);

// Exported names of the entry points, indexed by Entry.
extern const std::array<const char*, kEntryCount> kEntryNames;

inline constexpr char kBackEndName[] = "7-zip32.DLL";

class BackEnd {
 public:
  enum class BindResult { kBound, kNotLoaded, kIncomplete };

  // Loads `libraryName` and fills every slot; releases the library again when a required
  // entry point is missing. Does nothing when already bound.
  BindResult Bind(const std::string& libraryName);
  void Release();
  bool IsBound() const { return library_ != nullptr; }

  // The slot of one entry point: null while unbound or when the name was not found.
  template <typename Fn>
  Fn Get(Entry entry) const {
    return reinterpret_cast<Fn>(slots_[static_cast<std::size_t>(entry)]);
  }

 private:
  std::unique_ptr<platform::DynamicLibrary> library_;
  std::array<void*, kEntryCount> slots_{};
};

}  // namespace pakko
