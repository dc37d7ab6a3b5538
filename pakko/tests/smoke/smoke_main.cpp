// One-process check of the built DLL as a caller uses it: LoadLibraryA from the program's
// own folder, GetProcAddress for every export, a spread of calls through the fake back
// end beside it. With --absent it runs where no back end can be found.
// The last line is "N passed, M failed"; the exit status is 1 when anything failed.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "pakko_exports.h"
#include "pakko_version.h"

namespace {

// Tallies of every Check call, printed as the final summary line; main's exit status depends only
// on failed.
int passed = 0;
int failed = 0;

// Counts one outcome; on failure prints the label with got and want, which stay 0 for plain Check
// calls that have no numbers to show.
void Check(bool ok, const char* what, long long got = 0, long long want = 0) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s (got %lld, want %lld)\n", what, got, want);
  }
}
// Passes both numbers on so a failed comparison prints them.
void CheckEqual(long long got, long long want, const char* what) { Check(got == want, what, got, want); }
// Prints both texts in brackets before counting, so trailing spaces or a cut show; the FAILED line
// itself then reads got 0, want 0.
void CheckText(const std::string& got, const std::string& want, const char* what) {
  if (got != want) std::printf("  got  [%s]\n  want [%s]\n", got.c_str(), want.c_str());
  Check(got == want, what);
}

using pakko::kExportNames;

using NoArgs = int(WINAPI*)();
using OneValue = int(WINAPI*)(int);
using OneHandle = int(WINAPI*)(HANDLE);
using Command = int(WINAPI*)(HWND, const char*, char*, DWORD);
using NameMode = int(WINAPI*)(const char*, int);
using Name = int(WINAPI*)(const char*);
using Open = HANDLE(WINAPI*)(HWND, const char*, DWORD);
using FindFirst = int(WINAPI*)(HANDLE, const char*, void*);
using FindNext = int(WINAPI*)(HANDLE, void*);
using HandleText = int(WINAPI*)(HANDLE, char*, int);

using FakeReset = void(WINAPI*)();
using FakeSetAnswer = void(WINAPI*)(const char*, int);
using FakeAddEntry = void(WINAPI*)(const char*, const char*, DWORD, DWORD);
using FakeLogCount = int(WINAPI*)();
using FakeLogLine = int(WINAPI*)(int, char*, int);

// pakkoDll is set by main before any test, fake by RunWithBackEnd; LastLog and Logged call into
// fake, so they only work once it is set.
HMODULE pakkoDll = nullptr;
HMODULE fake = nullptr;

// Goes through void* to turn the FARPROC into the typed pointer; a name that does not resolve
// gives a null pointer.
template <typename Fn>
Fn Get(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The running program's path cut just after its last backslash, so the trailing separator is kept
// and a file name can be appended directly: C:\t\smoke.exe gives C:\t\.
std::string OwnFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  return s.substr(0, s.find_last_of('\\') + 1);
}

// The newest line of the fake module's log, read into a 512-byte buffer, or an empty text when the
// log is empty.
std::string LastLog() {
  const int n = Get<FakeLogCount>(fake, "FakeLogCount")();
  if (n <= 0) return {};
  char line[512] = {};
  Get<FakeLogLine>(fake, "FakeLogLine")(n - 1, line, sizeof(line));
  return line;
}

// Looks through every log line, not only the newest, for an exact match.
bool Logged(const std::string& wanted) {
  const int n = Get<FakeLogCount>(fake, "FakeLogCount")();
  for (int i = 0; i < n; ++i) {
    char line[512] = {};
    Get<FakeLogLine>(fake, "FakeLogLine")(i, line, sizeof(line));
    if (wanted == line) return true;
  }
  return false;
}

// Used by both runs: each missing name of kExportNames is printed, then answers that must hold
// with or without the back end are checked, version values compared on their low 16 bits only.
void CheckExports() {
  int found = 0;
  for (const char* name : kExportNames) {
    if (GetProcAddress(pakkoDll, name)) {
      ++found;
    } else {
      std::printf("missing export %s\n", name);
    }
  }
  // One check for the whole list, so several missing exports still count as a single failure.
  CheckEqual(found, static_cast<long long>(std::size(kExportNames)), "every export of the list resolves");
  CheckEqual(Get<NoArgs>(pakkoDll, "IsFake")(), 1, "IsFake");
  CheckEqual(Get<NoArgs>(pakkoDll, "ZipGetVersion")() & 0xFFFF, pakko::kVersionMinor, "ZipGetVersion");
  CheckEqual(Get<NoArgs>(pakkoDll, "ZipGetSubVersion")() & 0xFFFF, pakko::kVersionFourth, "ZipGetSubVersion");
  CheckEqual(Get<NoArgs>(pakkoDll, "UnZipGetVersion")() & 0xFFFF, 552, "UnZipGetVersion");
  CheckEqual(Get<NoArgs>(pakkoDll, "UnZipGetSubVersion")() & 0xFFFF, 3, "UnZipGetSubVersion");
  CheckEqual(Get<OneValue>(pakkoDll, "ZipQueryFunctionList")(17), 1, "ZipQueryFunctionList(17)");
  CheckEqual(Get<OneValue>(pakkoDll, "ZipQueryFunctionList")(26), 0, "ZipQueryFunctionList(26)");
}

// The DLL must already have bound a module named 7-zip32.DLL from beside the program;
// GetModuleHandleA looks it up without loading it, and the run stops here when it is absent.
int RunWithBackEnd() {
  fake = GetModuleHandleA("7-zip32.DLL");
  Check(fake != nullptr, "the DLL bound the fake back end beside the program");
  if (!fake) return 1;
  // Called before any other check so every later log line comes from this run.
  Get<FakeReset>(fake, "FakeReset")();
  CheckExports();
  CheckEqual(Get<OneValue>(pakkoDll, "ZipUnZipQueryFunctionList")(25), 1, "ZipUnZipQueryFunctionList(25)");
  CheckEqual(Get<NoArgs>(pakkoDll, "ZipQueryEncryption")(), 1, "ZipQueryEncryption");

  // The answer 5 for SevenZip lets the results of Zip, UnZip and ZipUnZip show that each call was
  // forwarded; the last field of each expected log line matches the 256-byte size of out.
  Get<FakeSetAnswer>(fake, "FakeSetAnswer")("SevenZip", 5);
  char out[256] = {};
  CheckEqual(Get<Command>(pakkoDll, "Zip")(nullptr, "-r -9 test.zip C:\\src\\ *.c", out, sizeof(out)), 5, "Zip result");
  CheckText(LastLog(), "SevenZip|0|a -tzip -r0 -mx9 -- test.zip C:\\src\\ *.c|256", "Zip command");
  CheckEqual(Get<Command>(pakkoDll, "UnZip")(nullptr, "a.zip C:\\out\\ *.txt", out, sizeof(out)), 5, "UnZip result");
  CheckText(LastLog(), "SevenZip|0|x -oC:\\out\\ a.zip *.txt|256", "UnZip command");
  CheckEqual(Get<Command>(pakkoDll, "ZipUnZip")(nullptr, "--i -l a.zip", out, sizeof(out)), 5, "ZipUnZip result");
  CheckText(LastLog(), "SevenZip|0|l -hide a.zip|256", "ZipUnZip command");
  // Only 12 bytes are offered: the expected "Sorry, this" is 11 characters plus the terminating
  // zero, so the message must be cut to fit.
  CheckEqual(Get<Command>(pakkoDll, "Zip")(nullptr, "-m a.zip", out, 12), 32796, "unsupported Zip switch");
  CheckText(out, "Sorry, this", "unsupported message cut to the buffer");

  // One entry whose name holds a backslash; the find and name calls below must hand it back with a
  // forward slash.
  Get<FakeAddEntry>(fake, "FakeAddEntry")("d\\e.txt", "Store", 1000, 300);
  CheckEqual(Get<NameMode>(pakkoDll, "UnZipCheckArchive")("\"x.zip\"", 0) != 0, 1, "UnZipCheckArchive");
  CheckEqual(Get<Name>(pakkoDll, "UnZipGetFileCount")("x.zip"), 1, "UnZipGetFileCount");
  // The name goes in quoted and with mode 3; the logged open line expects it unquoted and with
  // mode 0.
  HANDLE h = Get<Open>(pakkoDll, "UnZipOpenArchive")(nullptr, "\"x.zip\"", 3);
  CheckText(LastLog(), "SevenZipOpenArchive|0|x.zip|0", "UnZipOpenArchive cleans the name, mode 0");
  // Record for the find calls: the name is read at offset 26, the method text at 550 and a 16-bit
  // ratio at 20, copied out with memcpy instead of a cast pointer.
  unsigned char record[600];
  std::memset(record, 0, sizeof(record));
  CheckEqual(Get<FindFirst>(pakkoDll, "UnZipFindFirst")(h, "*.*", record), 0, "UnZipFindFirst");
  // The pattern *.* must reach the back end as *.
  Check(Logged("SevenZipFindFirst|4660|*"), "find first asks the back end for * in place of *.*");
  CheckText(reinterpret_cast<char*>(record + 26), "d/e.txt", "entry name with slashes");
  CheckText(reinterpret_cast<char*>(record + 550), "Stored", "method Stored");
  std::uint16_t ratio = 0;
  std::memcpy(&ratio, record + 20, 2);
  CheckEqual(ratio, 700, "ratio field");
  char name[64] = {};
  CheckEqual(Get<HandleText>(pakkoDll, "UnZipGetFileName")(h, name, sizeof(name)), 0, "UnZipGetFileName");
  CheckText(name, "d/e.txt", "UnZipGetFileName with slashes");
  CheckEqual(Get<OneHandle>(pakkoDll, "UnZipGetRatio")(h), 700, "UnZipGetRatio");
  // With one entry added, the next search must report the end.
  CheckEqual(Get<FindNext>(pakkoDll, "ZipUnZipFindNext")(h, record), -1, "find next reports the end");
  // Only the write-time answer is set, so both the create and access time calls returning it shows
  // each is forwarded to SevenZipGetWriteTime.
  Get<FakeSetAnswer>(fake, "FakeSetAnswer")("SevenZipGetWriteTime", 123456);
  CheckEqual(Get<OneHandle>(pakkoDll, "UnZipGetCreateTime")(h), 123456, "UnZipGetCreateTime forwards");
  CheckEqual(Get<OneHandle>(pakkoDll, "UnZipGetAccessTime")(h), 123456, "UnZipGetAccessTime forwards");
  Get<OneHandle>(pakkoDll, "ZipUnZipCloseArchive")(h);
  CheckText(LastLog(), "SevenZipCloseArchive|4660", "close forwards the handle");

  // Self-extractor in a private temporary folder.
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id in the folder name keeps concurrent runs apart; every file made here is removed
  // at the end.
  const std::string folder = std::string(temp) + "pakko-smoke-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string stub = folder + "stub.dat", archive = folder + "a.zip", program = folder + "a.exe";
  // Stub and archive get different 4-byte heads so the order in which they are joined can be
  // checked.
  FILE* f = std::fopen(stub.c_str(), "wb");
  std::fwrite("MZ\0S", 1, 4, f);
  std::fclose(f);
  f = std::fopen(archive.c_str(), "wb");
  std::fwrite("PK\3\4", 1, 4, f);
  std::fclose(f);
  // The line names the stub and the quoted archive only; the program is expected at the archive's
  // path with .exe in place of .zip.
  const std::string line = "--sfx=" + stub + " \"" + archive + "\"";
  // An unchanged log count after the call shows the self-extractor path made no back-end call.
  const int before = Get<FakeLogCount>(fake, "FakeLogCount")();
  CheckEqual(Get<Command>(pakkoDll, "Zip")(nullptr, line.c_str(), nullptr, 0), 0, "self-extractor result");
  char bytes[16] = {};
  f = std::fopen(program.c_str(), "rb");
  // Up to 16 bytes are read so a file longer than 8 bytes fails instead of passing on its first 8.
  const size_t got = f ? std::fread(bytes, 1, sizeof(bytes), f) : 0;
  if (f) std::fclose(f);
  Check(got == 8 && std::memcmp(bytes, "MZ\0SPK\3\4", 8) == 0, "program file = stub + archive");
  Check(GetFileAttributesA(archive.c_str()) == INVALID_FILE_ATTRIBUTES, "archive deleted");
  CheckEqual(Get<FakeLogCount>(fake, "FakeLogCount")(), before, "self-extractor never calls the back end");
  DeleteFileA(program.c_str());
  DeleteFileA(stub.c_str());
  RemoveDirectoryA(folder.c_str());
  return 0;
}

// Run for --absent: prints how long loading and the first Zip took, then checks the answer each
// export gives when no back end can be loaded.
int RunWithoutBackEnd(DWORD loadMs) {
  Check(GetModuleHandleA("7-zip32.DLL") == nullptr, "no back end loaded");
  std::printf("LoadLibraryA with the back end missing took %lu ms\n", static_cast<unsigned long>(loadMs));
  CheckExports();
  const DWORD start = GetTickCount();
  CheckEqual(Get<Command>(pakkoDll, "Zip")(nullptr, "-r a.zip", nullptr, 0), 32811, "Zip without back end");
  std::printf("Zip with the back end missing took %lu ms\n", static_cast<unsigned long>(GetTickCount() - start));
  // What the DLL's message box does here: without a display it returns at once with -1.
  const DWORD boxStart = GetTickCount();
  // The probe result and its time are only printed, never counted.
  const int box = MessageBoxA(nullptr, "probe", "probe", MB_OK | MB_ICONERROR);
  std::printf("MessageBoxA returned %d after %lu ms\n", box, static_cast<unsigned long>(GetTickCount() - boxStart));
  CheckEqual(Get<Command>(pakkoDll, "UnZip")(nullptr, "a.zip", nullptr, 0), 32811, "UnZip without back end");
  CheckEqual(Get<NoArgs>(pakkoDll, "ZipQueryEncryption")(), 0, "ZipQueryEncryption without back end");
  CheckEqual(Get<NoArgs>(pakkoDll, "ZipGetRunning")(), 0, "ZipGetRunning without back end");
  CheckEqual(Get<OneValue>(pakkoDll, "ZipUnZipQueryFunctionList")(25), 0, "ZipUnZipQueryFunctionList(25)");
  CheckEqual(Get<OneHandle>(pakkoDll, "UnZipGetArcDate")(nullptr), 0, "forwarder without back end");
  CheckEqual(Get<Name>(pakkoDll, "UnZipGetFileCount")("a.zip"), -1, "UnZipGetFileCount without back end");
  unsigned char record[600] = {};
  CheckEqual(Get<FindFirst>(pakkoDll, "UnZipFindFirst")(nullptr, "*", record), -1, "UnZipFindFirst without back end");
  Check(Get<Open>(pakkoDll, "UnZipOpenArchive")(nullptr, "a.zip", 0) == nullptr, "UnZipOpenArchive without back end");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Any argument other than --absent, or none, runs the test with the back end.
  const bool absent = argc > 1 && std::strcmp(argv[1], "--absent") == 0;
  const std::string dllPath = OwnFolder() + "Pakko.dll";
  const DWORD start = GetTickCount();
  // Loaded by full path from the program's folder, and timed so the --absent run can report how
  // long loading took.
  pakkoDll = LoadLibraryA(dllPath.c_str());
  const DWORD loadMs = GetTickCount() - start;
  Check(pakkoDll != nullptr, "LoadLibraryA(Pakko.dll)");
  if (pakkoDll) {
    if (absent) {
      RunWithoutBackEnd(loadMs);
    } else {
      RunWithBackEnd();
    }
    // Freed only after whichever run finished, since both call into the DLL throughout.
    FreeLibrary(pakkoDll);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
