// A stand-in for the outside archiver DLL: every entry point records its call with its
// arguments and answers from a table the test scripts through the Fake* exports.
// FAKE_WITHOUT_REQUIRED leaves out one required entry point, FAKE_WITHOUT_OPTIONAL one
// optional entry point, to build the incomplete variants.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pakko/call.h"

#if defined(_WIN32)
// Entry points get C names and are exported (dllexport on Windows, default visibility elsewhere),
// so a loader finds them by their plain names.
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using std::int32_t;
using std::uint32_t;

namespace {

// One scripted archive entry, added by FakeAddEntry; name and method are copied into the find
// record, and the two sizes are what the size queries report for it.
struct FakeEntry {
  std::string name;
  std::string method;
  uint32_t original;
  uint32_t compressed;
};

// All of the fake's memory: the call log in call order, scripted answers by function name, the
// entries, the index the next find returns, the index of the entry last found (-1 for none), and
// the text SevenZip copies out.
struct State {
  std::vector<std::string> log;
  std::map<std::string, int32_t> answers;
  std::vector<FakeEntry> entries;
  std::size_t next = 0;
  int current = -1;
  std::string output;
};

// A function-local static, created on first use; FakeReset replaces it whole, which clears log,
// answers, entries and position together.
State& S() {
  static State state;
  return state;
}

std::string Num(std::int64_t v) { return std::to_string(v); }
// A pointer is logged as its decimal integer value, so a test can compare it with a handle it
// scripted.
std::string Ptr(const void* p) { return std::to_string(reinterpret_cast<std::uintptr_t>(p)); }
// A null string logs as "(null)", which keeps it apart from an empty string.
std::string Text(const char* s) { return s ? std::string(s) : std::string("(null)"); }

void Record(std::string line) { S().log.push_back(std::move(line)); }

// A scripted answer wins even when it is 0; the fallback applies only when nothing is scripted for
// that name.
int32_t Answer(const char* function, int32_t fallback) {
  const auto it = S().answers.find(function);
  return it == S().answers.end() ? fallback : it->second;
}

// Lets the size queries tell a scripted 0 from no answer at all.
bool HasAnswer(const char* function) { return S().answers.count(function) != 0; }

// Copies `text` cut to `size` bytes with its zero; nothing for a size of 0 or less.
void CopyOut(const std::string& text, char* buffer, std::int64_t size) {
  if (!buffer || size <= 0) return;
  // Room for the zero is kept: for "abcdef" and a size of 4, n is 3 and the buffer holds "abc".
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// Writes the next entry into a record laid out as the extracting interface defines it.
int32_t FillNext(void* info) {
  State& s = S();
  // Past the last entry, current goes back to -1, so name and size queries see no entry; the
  // result is the answer scripted under "end", or -1.
  if (s.next >= s.entries.size()) {
    s.current = -1;
    return Answer("end", -1);
  }
  // Post-increment: current is the entry handed out now and next the one after it.
  s.current = static_cast<int>(s.next++);
  const FakeEntry& e = s.entries[static_cast<std::size_t>(s.current)];
  if (info) {
    auto* r = static_cast<unsigned char*>(info);
    std::memcpy(r + 0, &e.original, 4);
    std::memcpy(r + 4, &e.compressed, 4);
    // The CRC differs per entry: a fixed base plus the entry's index.
    const uint32_t crc = 0xC0FFEE00u + static_cast<uint32_t>(s.current);
    std::memcpy(r + 8, &crc, 4);
    const std::uint16_t ownRatio = 0x7777;  // must be replaced by the caller's ratio
    std::memcpy(r + 20, &ownRatio, 2);
    // The 513-byte name field is zeroed first, so a name of up to 512 bytes always ends in a zero.
    std::memset(r + 26, 0, 513);
    std::memcpy(r + 26, e.name.data(), std::min<std::size_t>(e.name.size(), 512));
    std::memcpy(r + 539, "ATT", 3);
    // The 8-byte method field is zeroed, then up to 8 bytes of the method are copied; a shorter
    // method ends in zeros.
    std::memset(r + 550, 0, 8);
    std::memcpy(r + 550, e.method.data(), std::min<std::size_t>(e.method.size(), 8));
  }
  return 0;
}

uint32_t CurrentSize(bool original) {
  const State& s = S();
  // With no current entry both sizes are 0.
  if (s.current < 0) return 0;
  const FakeEntry& e = s.entries[static_cast<std::size_t>(s.current)];
  return original ? e.original : e.compressed;
}

}  // namespace

// ---- control of the fake ----
FAKE_EXPORT void PAKKO_CALL FakeReset() { S() = State(); }
// A later call for the same name replaces the earlier value.
FAKE_EXPORT void PAKKO_CALL FakeSetAnswer(const char* function, int32_t value) { S().answers[function] = value; }
FAKE_EXPORT void PAKKO_CALL FakeSetOutput(const char* text) { S().output = text; }
FAKE_EXPORT void PAKKO_CALL FakeAddEntry(const char* name, const char* method, uint32_t original,
                                          uint32_t compressed) {
  // Entries are found in the order they are added.
  S().entries.push_back({name, method, original, compressed});
}
FAKE_EXPORT int32_t PAKKO_CALL FakeLogCount() { return static_cast<int32_t>(S().log.size()); }
// The length of log line `index`; copies it cut to `size` bytes.
FAKE_EXPORT int32_t PAKKO_CALL FakeLogLine(int32_t index, char* buffer, int32_t size) {
  // An index outside the log gives -1 and leaves the buffer untouched.
  if (index < 0 || static_cast<std::size_t>(index) >= S().log.size()) return -1;
  const std::string& line = S().log[static_cast<std::size_t>(index)];
  CopyOut(line, buffer, size);
  // The full length comes back even when the copy was cut: a 10-byte line with a size of 4 yields
  // "abc" and 10.
  return static_cast<int32_t>(line.size());
}

// ---- the entry points ----
FAKE_EXPORT int32_t PAKKO_CALL SevenZip(void* owner, const char* command, char* output, uint32_t size) {
  // Log lines are the function name and its arguments joined by '|'.
  Record("SevenZip|" + Ptr(owner) + "|" + Text(command) + "|" + Num(size));
  CopyOut(S().output, output, size);
  return Answer("SevenZip", 0);
}

// These macros build entry points by their argument shape; each records its name and arguments and
// returns the scripted answer or the given fallback.
#define FAKE_NO_ARGS(name, fallback) \
  FAKE_EXPORT int32_t PAKKO_CALL name() { Record(#name); return Answer(#name, fallback); }
#define FAKE_VALUE(name) \
  FAKE_EXPORT int32_t PAKKO_CALL name(int32_t v) { Record(#name "|" + Num(v)); return Answer(#name, 0); }
#define FAKE_HANDLE(name) \
  FAKE_EXPORT int32_t PAKKO_CALL name(void* h) { Record(#name "|" + Ptr(h)); return Answer(#name, 0); }
// A text query writes its own function name, so a test sees which call filled the buffer.
#define FAKE_TEXT(name) \
  FAKE_EXPORT int32_t PAKKO_CALL name(void* h, char* buffer, int32_t size) { \
    Record(#name "|" + Ptr(h) + "|" + Num(size)); \
    CopyOut(#name, buffer, size); \
    return Answer(#name, 0); \
  }
// The 64-bit value always has bit 32 set: an answer of 5 under "<name>Value" gives 4294967301, so
// a reader keeping only 32 bits gets 5. The return defaults to 1.
#define FAKE_SIZE_EX(name) \
  FAKE_EXPORT int32_t PAKKO_CALL name(void* h, void* size) { \
    Record(#name "|" + Ptr(h)); \
    if (size) { const std::int64_t v = 0x100000000LL + Answer(#name "Value", 0); std::memcpy(size, &v, 8); } \
    return Answer(#name, 1); \
  }

// Without a scripted answer the version reported is 1600.
FAKE_NO_ARGS(SevenZipGetVersion, 1600)
FAKE_NO_ARGS(SevenZipGetCursorMode, 0)
FAKE_VALUE(SevenZipSetCursorMode)
FAKE_NO_ARGS(SevenZipGetBackGroundMode, 0)
FAKE_VALUE(SevenZipSetBackGroundMode)
#if !defined(FAKE_WITHOUT_REQUIRED)
FAKE_NO_ARGS(SevenZipGetCursorInterval, 80)
#endif
FAKE_VALUE(SevenZipSetCursorInterval)
FAKE_NO_ARGS(SevenZipGetRunning, 0)
FAKE_EXPORT int32_t PAKKO_CALL SevenZipConfigDialog(void* owner, char* buffer, int32_t mode) {
  Record("SevenZipConfigDialog|" + Ptr(owner) + "|" + Ptr(buffer) + "|" + Num(mode));
  return Answer("SevenZipConfigDialog", 1);
}
FAKE_EXPORT int32_t PAKKO_CALL SevenZipCheckArchive(const char* name, int32_t mode) {
  Record("SevenZipCheckArchive|" + Text(name) + "|" + Num(mode));
  return Answer("SevenZipCheckArchive", 1);
}
FAKE_EXPORT int32_t PAKKO_CALL SevenZipGetFileCount(const char* name) {
  Record("SevenZipGetFileCount|" + Text(name));
  // Without a scripted answer the count is the number of added entries.
  return Answer("SevenZipGetFileCount", static_cast<int32_t>(S().entries.size()));
}
FAKE_VALUE(SevenZipQueryFunctionList)

FAKE_EXPORT void* PAKKO_CALL SevenZipOpenArchive(void* owner, const char* name, uint32_t mode) {
  Record("SevenZipOpenArchive|" + Ptr(owner) + "|" + Text(name) + "|" + Num(mode));
  // The handle is the scripted integer, by default 0x1234; scripting 0 yields a null handle.
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(Answer("SevenZipOpenArchive", 0x1234)));
}
FAKE_HANDLE(SevenZipCloseArchive)
FAKE_EXPORT int32_t PAKKO_CALL SevenZipFindFirst(void* h, const char* wildcard, void* info) {
  Record("SevenZipFindFirst|" + Ptr(h) + "|" + Text(wildcard));
  // Each FindFirst starts over at the first entry; the wildcard is logged but never matched.
  S().next = 0;
  return FillNext(info);
}
FAKE_EXPORT int32_t PAKKO_CALL SevenZipFindNext(void* h, void* info) {
  Record("SevenZipFindNext|" + Ptr(h));
  return FillNext(info);
}
FAKE_TEXT(SevenZipGetArcFileName)
FAKE_HANDLE(SevenZipGetArcFileSize)
FAKE_EXPORT uint32_t PAKKO_CALL SevenZipGetArcOriginalSize(void* h) {
  Record("SevenZipGetArcOriginalSize|" + Ptr(h));
  return static_cast<uint32_t>(Answer("SevenZipGetArcOriginalSize", 0));
}
FAKE_EXPORT uint32_t PAKKO_CALL SevenZipGetArcCompressedSize(void* h) {
  Record("SevenZipGetArcCompressedSize|" + Ptr(h));
  return static_cast<uint32_t>(Answer("SevenZipGetArcCompressedSize", 0));
}
FAKE_HANDLE(SevenZipGetArcRatio)
FAKE_HANDLE(SevenZipGetArcDate)
FAKE_HANDLE(SevenZipGetArcTime)
FAKE_HANDLE(SevenZipGetArcOSType)
FAKE_HANDLE(SevenZipIsSFXFile)
FAKE_EXPORT int32_t PAKKO_CALL SevenZipGetFileName(void* h, char* buffer, int32_t size) {
  Record("SevenZipGetFileName|" + Ptr(h) + "|" + Num(size));
  const State& s = S();
  // With no current entry, -1 or the scripted answer is returned and the buffer stays untouched.
  if (s.current < 0) return Answer("SevenZipGetFileName", -1);
  CopyOut(s.entries[static_cast<std::size_t>(s.current)].name, buffer, size);
  return Answer("SevenZipGetFileName", 0);
}
FAKE_EXPORT uint32_t PAKKO_CALL SevenZipGetOriginalSize(void* h) {
  Record("SevenZipGetOriginalSize|" + Ptr(h));
  // A scripted answer overrides the current entry's size, even when that answer is 0.
  return HasAnswer("SevenZipGetOriginalSize") ? static_cast<uint32_t>(Answer("SevenZipGetOriginalSize", 0))
                                              : CurrentSize(true);
}
FAKE_EXPORT uint32_t PAKKO_CALL SevenZipGetCompressedSize(void* h) {
  Record("SevenZipGetCompressedSize|" + Ptr(h));
  return HasAnswer("SevenZipGetCompressedSize") ? static_cast<uint32_t>(Answer("SevenZipGetCompressedSize", 0))
                                                : CurrentSize(false);
}
FAKE_HANDLE(SevenZipGetRatio)
FAKE_HANDLE(SevenZipGetDate)
FAKE_HANDLE(SevenZipGetTime)
FAKE_HANDLE(SevenZipGetCRC)
FAKE_HANDLE(SevenZipGetAttribute)
FAKE_HANDLE(SevenZipGetOSType)
FAKE_TEXT(SevenZipGetMethod)
FAKE_HANDLE(SevenZipGetWriteTime)
FAKE_SIZE_EX(SevenZipGetWriteTimeEx)
FAKE_SIZE_EX(SevenZipGetArcCreateTimeEx)
FAKE_SIZE_EX(SevenZipGetArcAccessTimeEx)
FAKE_SIZE_EX(SevenZipGetArcWriteTimeEx)
FAKE_SIZE_EX(SevenZipGetArcFileSizeEx)
FAKE_SIZE_EX(SevenZipGetArcOriginalSizeEx)
FAKE_SIZE_EX(SevenZipGetArcCompressedSizeEx)
FAKE_SIZE_EX(SevenZipGetOriginalSizeEx)
FAKE_SIZE_EX(SevenZipGetCompressedSizeEx)
FAKE_EXPORT int32_t PAKKO_CALL SevenZipSetOwnerWindow(void* owner) {
  Record("SevenZipSetOwnerWindow|" + Ptr(owner));
  return Answer("SevenZipSetOwnerWindow", 1);
}
FAKE_NO_ARGS(SevenZipClearOwnerWindow, 1)
FAKE_EXPORT int32_t PAKKO_CALL SevenZipKillOwnerWindowEx(void* owner) {
  Record("SevenZipKillOwnerWindowEx|" + Ptr(owner));
  return Answer("SevenZipKillOwnerWindowEx", 1);
}
FAKE_NO_ARGS(SevenZipGetSubVersion, 2)
#if !defined(FAKE_WITHOUT_OPTIONAL)
FAKE_EXPORT int32_t PAKKO_CALL SevenZipGetArchiveType(const char* name) {
  // Present only in the variant built without FAKE_WITHOUT_OPTIONAL.
  Record("SevenZipGetArchiveType|" + Text(name));
  return Answer("SevenZipGetArchiveType", 1);
}
#endif
