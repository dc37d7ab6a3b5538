/*
 * Names the back end's entry points and binds them. Bind loads the library and looks up every name
 * of the table into a local slot array. Library and slots are committed together only when all
 * required names resolved, so a failed bind leaves the object unbound with every slot null.
 * Release drops the library and clears the slots, after which Get returns null for every entry
 * until the next successful Bind.
 */
#include "pakko/back_end.h"

namespace pakko {

// The order must match Entry exactly: Get indexes slots by the enum value, and the first
// kRequiredCount names are the required ones.
const std::array<const char*, kEntryCount> kEntryNames = {
    "SevenZip", "SevenZipGetVersion", "SevenZipGetCursorMode", "SevenZipSetCursorMode",
    "SevenZipGetBackGroundMode", "SevenZipSetBackGroundMode", "SevenZipGetCursorInterval",
    "SevenZipSetCursorInterval", "SevenZipGetRunning", "SevenZipConfigDialog", "SevenZipCheckArchive",
    "SevenZipGetFileCount", "SevenZipQueryFunctionList",
    "SevenZipOpenArchive", "SevenZipCloseArchive", "SevenZipFindFirst", "SevenZipFindNext",
    "SevenZipGetArcFileName", "SevenZipGetArcFileSize", "SevenZipGetArcOriginalSize",
    "SevenZipGetArcCompressedSize", "SevenZipGetArcRatio", "SevenZipGetArcDate", "SevenZipGetArcTime",
    "SevenZipGetArcOSType", "SevenZipIsSFXFile", "SevenZipGetFileName", "SevenZipGetOriginalSize",
    "SevenZipGetCompressedSize", "SevenZipGetRatio", "SevenZipGetDate", "SevenZipGetTime",
    "SevenZipGetCRC", "SevenZipGetAttribute", "SevenZipGetOSType", "SevenZipGetMethod",
    "SevenZipGetWriteTime", "SevenZipGetWriteTimeEx", "SevenZipGetArcCreateTimeEx",
    "SevenZipGetArcAccessTimeEx", "SevenZipGetArcWriteTimeEx", "SevenZipGetArcFileSizeEx",
    "SevenZipGetArcOriginalSizeEx", "SevenZipGetArcCompressedSizeEx", "SevenZipGetOriginalSizeEx",
    "SevenZipGetCompressedSizeEx", "SevenZipSetOwnerWindow", "SevenZipClearOwnerWindow",
    "SevenZipKillOwnerWindowEx", "SevenZipGetSubVersion", "SevenZipGetArchiveType",
};

BackEnd::BindResult BackEnd::Bind(const std::string& libraryName) {
  // Already bound: nothing is reloaded and the slots stay as they are.
  if (library_) return BindResult::kBound;
  std::unique_ptr<platform::DynamicLibrary> library = platform::DynamicLibrary::Load(libraryName);
  if (!library) return BindResult::kNotLoaded;
  std::array<void*, kEntryCount> slots{};
  // Optional names may be absent; their slots stay null, and Forward then gives a zero value.
  for (std::size_t i = 0; i < kEntryCount; ++i) slots[i] = library->Symbol(kEntryNames[i]);
  for (std::size_t i = 0; i < kRequiredCount; ++i) {
    if (!slots[i]) return BindResult::kIncomplete;  // the library is freed on return
  }
  library_ = std::move(library);
  slots_ = slots;
  return BindResult::kBound;
}

void BackEnd::Release() {
  library_.reset();
  // Cleared so that no slot still points into the freed library.
  slots_.fill(nullptr);
}

}  // namespace pakko
