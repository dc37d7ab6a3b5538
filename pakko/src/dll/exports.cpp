// The exported functions: each is one call into the process-wide ArchiverDll.
#include <cstdint>

#include "frame.h"
#include "pakko/call.h"

#if defined(_WIN32)
// On Windows only C linkage is given here; the calling convention comes from PAKKO_CALL on each
// function.
#define PAKKO_EXPORT extern "C"  // the module definition file names the exports
#else
// Elsewhere the symbols are marked visible, so they stay exported even in a build that hides
// symbols by default.
#define PAKKO_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using pakko::ArchiveHandle;
using pakko::Dll;
using pakko::Entry;
using pakko::Window;
using std::int32_t;
using std::uint32_t;

namespace {

// Two 16-bit halves of a 32-bit version word, as major * 100 + minor, cut to 16 bits.
int32_t VersionNumber(bool mostSignificant) {
  uint32_t ms = 0, ls = 0;
  // A version that cannot be read, such as a missing version resource on Windows, reports 0.
  if (!pakko::OwnFileVersion(ms, ls)) return 0;
  const uint32_t word = mostSignificant ? ms : ls;
  // Example: word 0x00020005, version 2.5, gives 2 * 100 + 5 = 205.
  return static_cast<int32_t>(((word >> 16) * 100u + (word & 0xFFFFu)) & 0xFFFFu);
}

// Defaults the result to int32_t, so most exports name only the entry; the back end's result comes
// back unchanged, or zero when the slot is null, with no binding attempt.
template <typename R = int32_t, typename... Args>
R Forward(Entry entry, Args... args) {
  return Dll().Forward<R>(entry, args...);
}

}  // namespace

// Answered by the DLL itself.
PAKKO_EXPORT int32_t PAKKO_CALL IsFake() { return 1; }
// ZipGetVersion reads the high word of the DLL's own file version and ZipGetSubVersion reads the
// low word.
PAKKO_EXPORT int32_t PAKKO_CALL ZipGetVersion() { return VersionNumber(true); }
PAKKO_EXPORT int32_t PAKKO_CALL ZipGetSubVersion() { return VersionNumber(false); }
// The UnZip version numbers are fixed and depend neither on the back end nor on binding.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetVersion() { return 552; }
PAKKO_EXPORT int32_t PAKKO_CALL ZipUnZipGetVersion() { return 552; }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetSubVersion() { return 3; }
// Ignores all four arguments and always reports 1.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipCommandLine(void*, void*, void*, uint32_t) { return 1; }
// Answers from the DLL's own list, even before any binding.
PAKKO_EXPORT int32_t PAKKO_CALL ZipQueryFunctionList(int32_t function) {
  return pakko::ArchiverDll::QueryFunctionList(function);
}
// Reports the open-archive functions only while already bound.
PAKKO_EXPORT int32_t PAKKO_CALL ZipUnZipQueryFunctionList(int32_t function) {
  return Dll().QueryOpenFunctionList(function);
}
// Binds if needed; 1 when a back end is present.
PAKKO_EXPORT int32_t PAKKO_CALL ZipQueryEncryption() { return Dll().QueryEncryption(); }

// Bound, then forwarded.
PAKKO_EXPORT int32_t PAKKO_CALL ZipGetRunning() { return Dll().GetRunning(); }
// Binds first, unlike UnZipConfigDialog below, which forwards to the same entry point without
// binding.
PAKKO_EXPORT int32_t PAKKO_CALL ZipConfigDialog(Window owner, char* buffer, int32_t mode) {
  return Dll().ConfigDialog(owner, buffer, mode);
}

// Command entries.
PAKKO_EXPORT int32_t PAKKO_CALL Zip(Window owner, const char* command, char* output, uint32_t size) {
  // Each command entry binds inside ArchiverDll and returns kBackEndMissing when the back end
  // cannot be loaded.
  return Dll().Zip(owner, command, output, size);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZip(Window owner, const char* command, char* output, uint32_t size) {
  return Dll().UnZip(owner, command, output, size);
}
// ZipUnZip takes the UnZip path, so its lines go through the UnZip translation and never build a
// self-extractor.
PAKKO_EXPORT int32_t PAKKO_CALL ZipUnZip(Window owner, const char* command, char* output, uint32_t size) {
  return Dll().UnZip(owner, command, output, size);
}

// Enumeration.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipCheckArchive(const char* name, int32_t mode) {
  // Quotes are stripped from the name, and a nonzero result stands only when the back end also
  // reports archive type 1.
  return Dll().CheckArchive(name, mode);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetFileCount(const char* name) { return Dll().GetFileCount(name); }
// The third argument is dropped; the back end always gets 0 in its place.
PAKKO_EXPORT ArchiveHandle PAKKO_CALL UnZipOpenArchive(Window owner, const char* name, uint32_t) {
  return Dll().OpenArchive(owner, name);
}
PAKKO_EXPORT ArchiveHandle PAKKO_CALL ZipUnZipOpenArchive(Window owner, const char* name, uint32_t) {
  return Dll().OpenArchive(owner, name);
}
// After the back end fills the record, its name gets slashes, a method Store becomes Stored, and
// the ratio field is set.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipFindFirst(ArchiveHandle archive, const char* wildcard, void* info) {
  return Dll().FindFirst(archive, wildcard, info);
}
PAKKO_EXPORT int32_t PAKKO_CALL ZipUnZipFindFirst(ArchiveHandle archive, const char* wildcard, void* info) {
  return Dll().FindFirst(archive, wildcard, info);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipFindNext(ArchiveHandle archive, void* info) {
  return Dll().FindNext(archive, info);
}
PAKKO_EXPORT int32_t PAKKO_CALL ZipUnZipFindNext(ArchiveHandle archive, void* info) {
  return Dll().FindNext(archive, info);
}
// The name is rewritten with slashes after the call, within the given size.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetFileName(ArchiveHandle archive, char* buffer, int32_t size) {
  return Dll().GetFileName(archive, buffer, size);
}
// Both ratios are computed from the two size entry points, not taken from the back end's ratio
// entry points; -1 when either is missing.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcRatio(ArchiveHandle archive) { return Dll().GetArcRatio(archive); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetRatio(ArchiveHandle archive) { return Dll().GetRatio(archive); }

// Forwarded unchanged, without a binding attempt.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipConfigDialog(Window owner, char* buffer, int32_t mode) {
  // Forwarded calls give 0 while the back end is unbound, since every slot is null then.
  return Forward(Entry::kConfigDialog, owner, buffer, mode);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetRunning() { return Forward(Entry::kGetRunning); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetBackGroundMode() { return Forward(Entry::kGetBackGroundMode); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipSetBackGroundMode(int32_t mode) {
  return Forward(Entry::kSetBackGroundMode, mode);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetCursorMode() { return Forward(Entry::kGetCursorMode); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipSetCursorMode(int32_t mode) { return Forward(Entry::kSetCursorMode, mode); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetCursorInterval() { return Forward(Entry::kGetCursorInterval); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipSetCursorInterval(int32_t interval) {
  return Forward(Entry::kSetCursorInterval, interval);
}
// Unlike ZipQueryFunctionList, this asks the back end's own list.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipQueryFunctionList(int32_t function) {
  return Forward(Entry::kQueryFunctionList, function);
}
// Closing needs no post-processing, so both names forward directly.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipCloseArchive(ArchiveHandle archive) {
  return Forward(Entry::kCloseArchive, archive);
}
PAKKO_EXPORT int32_t PAKKO_CALL ZipUnZipCloseArchive(ArchiveHandle archive) {
  return Forward(Entry::kCloseArchive, archive);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcFileName(ArchiveHandle archive, char* buffer, int32_t size) {
  return Forward(Entry::kGetArcFileName, archive, buffer, size);
}
// Size queries pass the back end's unsigned 32-bit result through as it is.
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetArcFileSize(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetArcFileSize, archive);
}
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetArcOriginalSize(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetArcOriginalSize, archive);
}
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetArcCompressedSize(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetArcCompressedSize, archive);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcDate(ArchiveHandle archive) { return Forward(Entry::kGetArcDate, archive); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcTime(ArchiveHandle archive) { return Forward(Entry::kGetArcTime, archive); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcOSType(ArchiveHandle archive) {
  return Forward(Entry::kGetArcOSType, archive);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipIsSFXFile(ArchiveHandle archive) { return Forward(Entry::kIsSFXFile, archive); }
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetOriginalSize(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetOriginalSize, archive);
}
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetCompressedSize(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetCompressedSize, archive);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetDate(ArchiveHandle archive) { return Forward(Entry::kGetDate, archive); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetTime(ArchiveHandle archive) { return Forward(Entry::kGetTime, archive); }
// The back end knows one time stamp per entry; all three names report it.
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetWriteTime(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetWriteTime, archive);
}
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetCreateTime(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetWriteTime, archive);
}
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetAccessTime(ArchiveHandle archive) {
  return Forward<uint32_t>(Entry::kGetWriteTime, archive);
}
PAKKO_EXPORT uint32_t PAKKO_CALL UnZipGetCRC(ArchiveHandle archive) { return Forward<uint32_t>(Entry::kGetCRC, archive); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetAttribute(ArchiveHandle archive) {
  return Forward(Entry::kGetAttribute, archive);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetOSType(ArchiveHandle archive) { return Forward(Entry::kGetOSType, archive); }
// The method text comes straight from the back end; only records filled by the find calls get
// Store rewritten.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetMethod(ArchiveHandle archive, char* buffer, int32_t size) {
  return Forward(Entry::kGetMethod, archive, buffer, size);
}
// Owner-window calls go straight through; the DLL keeps no window state of its own.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipSetOwnerWindow(Window owner) { return Forward(Entry::kSetOwnerWindow, owner); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipClearOwnerWindow() { return Forward(Entry::kClearOwnerWindow); }
PAKKO_EXPORT int32_t PAKKO_CALL UnZipKillOwnerWindowEx(Window owner) {
  return Forward(Entry::kKillOwnerWindowEx, owner);
}
// The caller's size pointer is passed on as given; the back end writes the result through it.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcFileSizeEx(ArchiveHandle archive, void* size) {
  return Forward(Entry::kGetArcFileSizeEx, archive, size);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcOriginalSizeEx(ArchiveHandle archive, void* size) {
  return Forward(Entry::kGetArcOriginalSizeEx, archive, size);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetArcCompressedSizeEx(ArchiveHandle archive, void* size) {
  return Forward(Entry::kGetArcCompressedSizeEx, archive, size);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetOriginalSizeEx(ArchiveHandle archive, void* size) {
  return Forward(Entry::kGetOriginalSizeEx, archive, size);
}
PAKKO_EXPORT int32_t PAKKO_CALL UnZipGetCompressedSizeEx(ArchiveHandle archive, void* size) {
  return Forward(Entry::kGetCompressedSizeEx, archive, size);
}
// The back end has no entry point for an owner window with a callback; this DLL does not
// offer one either and says so with 0 (failure), touching nothing.
PAKKO_EXPORT int32_t PAKKO_CALL UnZipSetOwnerWindowEx(Window, void*) { return 0; }
