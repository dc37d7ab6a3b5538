/*
 * Implements each operation of the process-wide archiver object on top of the bound back end. The
 * command entries bind first and translate the Zip or UnZip line. The result then goes one of
 * three ways: a not-supported message is copied into the caller's output, a self-extractor is
 * built, or the translated command goes to the back end's command entry point. Enumeration calls
 * forward without binding and strip quotes from archive names. After each find call, the filled
 * entry record is post-processed so its name uses slashes and its ratio field holds a per-mille
 * value recomputed from the two size entry points where both exist.
 */
#include "pakko/archiver_dll.h"

#include <algorithm>
#include <cstring>

#include "pakko/entry_info.h"
#include "pakko/translation.h"
#include "platform/message_box.h"

namespace pakko {

namespace {

using SevenZipFn = int(PAKKO_CALL*)(Window, const char*, char*, std::uint32_t);
using NameFn = int(PAKKO_CALL*)(const char*);
using SizeFn = std::uint32_t(PAKKO_CALL*)(ArchiveHandle);

// Copies as much of `text` as fits, always with its terminating zero; nothing for size 0.
void CopyMessage(const char* text, char* output, std::uint32_t size) {
  // A null or zero-size output gets nothing; otherwise at most size - 1 bytes plus the zero are
  // written, e.g. size 5 and a 70-byte text copies 4 bytes and then the terminator.
  if (!output || size == 0) return;
  const std::size_t n = std::min<std::size_t>(std::strlen(text), size - 1);
  std::memcpy(output, text, n);
  output[n] = '\0';
}

}  // namespace

ArchiverDll::ArchiverDll(std::string backEndName, ShowMessage show)
    : backEndName_(std::move(backEndName)), show_(std::move(show)) {}

bool ArchiverDll::BindBackEnd() {
  // Only kNotLoaded shows the message; kIncomplete, a library found without every required entry
  // point, stays silent and still leads to false. Once bound, Bind returns at once, so repeated
  // calls here cost nothing.
  if (backEnd_.Bind(backEndName_) == BackEnd::BindResult::kNotLoaded) {
    show_(nullptr, kNotFoundText, kNotFoundCaption, platform::kMbOk | platform::kMbIconError);
  }
  return backEnd_.IsBound();
}

int ArchiverDll::Zip(Window owner, const char* commandLine, char* output, std::uint32_t size) {
  // The bind is retried on every call, and kBackEndMissing comes back before the command line is
  // read.
  if (!BindBackEnd()) return kBackEndMissing;
  const Translation t = TranslateZip(commandLine ? commandLine : "");
  switch (t.outcome) {
    case Outcome::kUnsupported:
      CopyMessage(kZipUnsupported, output, size);
      return kNotSupported;
    case Outcome::kSelfExtractor:
      return BuildSelfExtractor(owner, t.archive, t.stubPath, show_);
    case Outcome::kSend:
      break;
  }
  // The command entry is among the required entry points, so after a successful bind its slot is
  // never null.
  return backEnd_.Get<SevenZipFn>(Entry::kSevenZip)(owner, t.command.c_str(), output, size);
}

int ArchiverDll::UnZip(Window owner, const char* commandLine, char* output, std::uint32_t size) {
  if (!BindBackEnd()) return kBackEndMissing;
  const Translation t = TranslateUnZip(commandLine ? commandLine : "");
  // Only kUnsupported is handled apart; any other outcome sends the translated command.
  if (t.outcome == Outcome::kUnsupported) {
    CopyMessage(kUnZipUnsupported, output, size);
    return kNotSupported;
  }
  return backEnd_.Get<SevenZipFn>(Entry::kSevenZip)(owner, t.command.c_str(), output, size);
}

// Static, so it answers the same whether or not the back end is bound.
int ArchiverDll::QueryFunctionList(int function) {
  // Command entry, get version, get running, configuration dialog, query function list.
  return function == 0 || function == 1 || function == 8 || function == 17 || function == 19 ? 1 : 0;
}

// Reports 1 for 23 to 26 only while already bound; it never tries to bind.
int ArchiverDll::QueryOpenFunctionList(int function) const {
  // Open archive, close archive, find first, find next.
  return IsBound() && function >= 23 && function <= 26 ? 1 : 0;
}

// Binds on demand; 1 only says the back end is present, nothing is asked of it.
int ArchiverDll::QueryEncryption() { return BindBackEnd() ? 1 : 0; }

int ArchiverDll::GetRunning() { return BindBackEnd() ? Forward<int>(Entry::kGetRunning) : 0; }

int ArchiverDll::ConfigDialog(Window owner, char* buffer, int mode) {
  return BindBackEnd() ? Forward<int>(Entry::kConfigDialog, owner, buffer, mode) : 0;
}

// Does not bind: while unbound Forward gives 0. A nonzero check survives only when the type query
// answers 1 for the same cleaned name, e.g. check 1 with type 2 gives 0.
int ArchiverDll::CheckArchive(const char* name, int mode) {
  const std::string clean = CleanArchiveName(name);
  int r = Forward<int>(Entry::kCheckArchive, clean.c_str(), mode);
  if (r != 0) {
    // Without the type query nothing can be confirmed to be a ZIP archive.
    const NameFn type = backEnd_.Get<NameFn>(Entry::kGetArchiveType);
    if (!type || type(clean.c_str()) != 1) r = 0;
  }
  return r;
}

int ArchiverDll::GetFileCount(const char* name) {
  const std::string clean = CleanArchiveName(name);
  // An unbound back end also has a null slot, so the answer is -1 rather than the 0 that Forward
  // would give.
  if (!backEnd_.Get<NameFn>(Entry::kGetFileCount)) return kEnumerationError;
  return Forward<int>(Entry::kGetFileCount, clean.c_str());
}

ArchiveHandle ArchiverDll::OpenArchive(Window owner, const char* name) {
  const std::string clean = CleanArchiveName(name);
  // Null while unbound or without the entry point; the back end always receives 0 as the third
  // argument.
  return Forward<ArchiveHandle>(Entry::kOpenArchive, owner, clean.c_str(), std::uint32_t{0});
}

void ArchiverDll::PostProcess(ArchiveHandle archive, void* record) const {
  if (!record) return;
  // Runs after every find call whatever it returned. For example, original 1000 and compressed 250
  // give a ratio of 750.
  const int ratio = Ratio(archive, Entry::kGetOriginalSize, Entry::kGetCompressedSize);
  auto* bytes = static_cast<unsigned char*>(record);
  if (ratio >= 0) {
    PostProcessEntryInfo(bytes, static_cast<std::uint32_t>(ratio));
  } else {
    // No sizes to compute a ratio from: the back end's own ratio stays.
    std::uint16_t kept;
    // memcpy because offset 20 in the caller's buffer need not be aligned for a 16-bit read; the
    // value is written back as it was.
    std::memcpy(&kept, bytes + EntryInfoLayout::kRatioOffset, sizeof(kept));
    PostProcessEntryInfo(bytes, kept);
  }
}

int ArchiverDll::FindFirst(ArchiveHandle archive, const char* wildcard, void* record) {
  using Fn = int(PAKKO_CALL*)(ArchiveHandle, const char*, void*);
  const Fn fn = backEnd_.Get<Fn>(Entry::kFindFirst);
  if (!fn) return kEnumerationError;
  // Only the exact text "*.*" becomes "*"; null and every other pattern pass as given.
  const char* pattern = wildcard && std::strcmp(wildcard, "*.*") == 0 ? "*" : wildcard;
  const int r = fn(archive, pattern, record);
  PostProcess(archive, record);
  return r;
}

int ArchiverDll::FindNext(ArchiveHandle archive, void* record) {
  using Fn = int(PAKKO_CALL*)(ArchiveHandle, void*);
  const Fn fn = backEnd_.Get<Fn>(Entry::kFindNext);
  if (!fn) return kEnumerationError;
  const int r = fn(archive, record);
  PostProcess(archive, record);
  return r;
}

int ArchiverDll::GetFileName(ArchiveHandle archive, char* buffer, int size) {
  using Fn = int(PAKKO_CALL*)(ArchiveHandle, char*, int);
  const Fn fn = backEnd_.Get<Fn>(Entry::kGetFileName);
  if (!fn) return kEnumerationError;
  const int r = fn(archive, buffer, size);
  // Runs whatever the back end returned; for a size of 0 or less nothing is touched.
  SlashesInBuffer(buffer, size);
  return r;
}

int ArchiverDll::Ratio(ArchiveHandle archive, Entry original, Entry compressed) const {
  const SizeFn u = backEnd_.Get<SizeFn>(original);
  const SizeFn c = backEnd_.Get<SizeFn>(compressed);
  // The -1 here makes PostProcess keep the record's own ratio and is returned as is by GetArcRatio
  // and GetRatio.
  if (!u || !c) return kEnumerationError;
  const std::uint32_t uncompressedSize = u(archive);  // asked first, as callers may expect
  const std::uint32_t compressedSize = c(archive);
  return static_cast<int>(ComputeRatio(uncompressedSize, compressedSize));
}

int ArchiverDll::GetArcRatio(ArchiveHandle archive) {
  return Ratio(archive, Entry::kGetArcOriginalSize, Entry::kGetArcCompressedSize);
}

int ArchiverDll::GetRatio(ArchiveHandle archive) {
  return Ratio(archive, Entry::kGetOriginalSize, Entry::kGetCompressedSize);
}

}  // namespace pakko
