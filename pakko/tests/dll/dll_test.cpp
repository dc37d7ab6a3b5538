// The built DLL, loaded by name as callers load it, driven through its exported names with
// the fake back end beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "pakko/call.h"
#include "pakko_exports.h"
#include "pakko_version.h"
#include "platform/dynamic_library.h"
#include "testing/fake_control.h"
#include "testing/scratch_folder.h"

namespace {

using pakko_test::FakeBackEnd;
using pakko_test::ProgramFolder;
using ::testing::ElementsAre;

using pakko::kExportNames;

using NoArgs = std::int32_t(PAKKO_CALL*)();
using OneValue = std::int32_t(PAKKO_CALL*)(std::int32_t);
using OneHandle = std::int32_t(PAKKO_CALL*)(void*);
using HandleText = std::int32_t(PAKKO_CALL*)(void*, char*, std::int32_t);
using HandlePointer = std::int32_t(PAKKO_CALL*)(void*, void*);
using Command = std::int32_t(PAKKO_CALL*)(void*, const char*, char*, std::uint32_t);
using WindowTextMode = std::int32_t(PAKKO_CALL*)(void*, char*, std::int32_t);
using NameMode = std::int32_t(PAKKO_CALL*)(const char*, std::int32_t);
using Name = std::int32_t(PAKKO_CALL*)(const char*);
using Open = void*(PAKKO_CALL*)(void*, const char*, std::uint32_t);
using FindFirst = std::int32_t(PAKKO_CALL*)(void*, const char*, void*);
using FindNext = std::int32_t(PAKKO_CALL*)(void*, void*);
using FourValues = std::int32_t(PAKKO_CALL*)(void*, void*, void*, std::uint32_t);

// Each test first asserts that the library and the fake back end are present, then clears the
// fake's log and answers so that the tests cannot see each other's calls.
class PakkoDll : public ::testing::Test {
 protected:
  // The owning pointer is released into a plain static, and no teardown frees it. The per-test
  // assertion in SetUp reports a failed load.
  static void SetUpTestSuite() { dll = platform::DynamicLibrary::Load(ProgramFolder() + "Pakko.dll").release(); }
  void SetUp() override {
    ASSERT_NE(dll, nullptr);
    ASSERT_TRUE(fake.Loaded());
    fake.Reset();
  }
  // A missing export records a non-fatal failure that names it, then returns the null result
  // unchanged.
  template <typename Fn>
  static Fn Get(const char* name) {
    Fn fn = dll->Function<Fn>(name);
    EXPECT_NE(fn, nullptr) << name;
    return fn;
  }
  // Loaded once for the whole program, as a caller keeps it: process attach binds the fake.
  static platform::DynamicLibrary* dll;
  FakeBackEnd fake;
};

platform::DynamicLibrary* PakkoDll::dll = nullptr;

// Makes a handle or pointer from a number. The fake logs such values in decimal: 0x5151 appears as
// 20817, 0x77 as 119 and 0x1234 as 4660.
void* H(std::uintptr_t v) { return reinterpret_cast<void*>(v); }

// Every name in kExportNames must resolve, and the listed back-end and internal names must not be
// exported.
TEST_F(PakkoDll, ExportsEveryNameAndNothingElseOfNote) {
  for (const char* name : kExportNames) EXPECT_NE(dll->Symbol(name), nullptr) << name;
  for (const char* name : {"SevenZip", "BindBackEnd", "ReleaseBackEnd", "ComputeRatio", "UnZipGetArcRatioEx"}) {
    EXPECT_EQ(dll->Symbol(name), nullptr) << name;
  }
}

// These answers come from the DLL itself: the fake's log must still be empty at the end. Only the
// low 16 bits of the version answers are compared. Function-list queries accept exactly the listed
// numbers, so 2, 16, 18, -1 and 26 are refused by the Zip query, and 22 and 27 by the ZipUnZip
// one.
TEST_F(PakkoDll, AnswersOfItsOwn) {
  struct Case {
    const char* name;
    std::int32_t value;
  };
  const Case cases[] = {{"IsFake", 1},          {"ZipGetVersion", pakko::kVersionMinor}, {"ZipGetSubVersion", pakko::kVersionFourth},
                        {"UnZipGetVersion", 552}, {"ZipUnZipGetVersion", 552}, {"UnZipGetSubVersion", 3},
                        {"ZipQueryEncryption", 1}};
  for (const Case& c : cases) EXPECT_EQ(Get<NoArgs>(c.name)() & 0xFFFF, c.value) << c.name;
  EXPECT_EQ(Get<FourValues>("UnZipCommandLine")(H(1), H(2), H(3), 4), 1);
  for (std::int32_t n : {0, 1, 8, 17, 19}) EXPECT_EQ(Get<OneValue>("ZipQueryFunctionList")(n), 1) << n;
  for (std::int32_t n : {2, 16, 18, -1, 26}) EXPECT_EQ(Get<OneValue>("ZipQueryFunctionList")(n), 0) << n;
  for (std::int32_t n : {23, 24, 25, 26}) EXPECT_EQ(Get<OneValue>("ZipUnZipQueryFunctionList")(n), 1) << n;
  for (std::int32_t n : {22, 27}) EXPECT_EQ(Get<OneValue>("ZipUnZipQueryFunctionList")(n), 0) << n;
  EXPECT_EQ(Get<HandlePointer>("UnZipSetOwnerWindowEx")(H(9), H(10)), 0);
  EXPECT_TRUE(fake.Log().empty());
}

// The argument pattern of an export. It selects the pointer type used for the call and the
// argument suffix expected in the fake's log.
enum class Shape { kNone, kValue, kHandle, kHandleText, kHandlePointer, kWindow, kConfig };

struct ForwardCase {
  const char* exportName;
  Shape shape;
  const char* backEnd;  // the entry point that must receive the call
};

// Each export must reach exactly one back-end entry point, passing its arguments and returning
// that entry's own answer. The create-time and access-time exports both land on the write-time
// entry.
TEST_F(PakkoDll, ForwardsArgumentsAndResults) {
  const ForwardCase cases[] = {
      {"ZipGetRunning", Shape::kNone, "SevenZipGetRunning"},
      {"ZipConfigDialog", Shape::kConfig, "SevenZipConfigDialog"},
      {"UnZipConfigDialog", Shape::kConfig, "SevenZipConfigDialog"},
      {"UnZipGetRunning", Shape::kNone, "SevenZipGetRunning"},
      {"UnZipGetBackGroundMode", Shape::kNone, "SevenZipGetBackGroundMode"},
      {"UnZipSetBackGroundMode", Shape::kValue, "SevenZipSetBackGroundMode"},
      {"UnZipGetCursorMode", Shape::kNone, "SevenZipGetCursorMode"},
      {"UnZipSetCursorMode", Shape::kValue, "SevenZipSetCursorMode"},
      {"UnZipGetCursorInterval", Shape::kNone, "SevenZipGetCursorInterval"},
      {"UnZipSetCursorInterval", Shape::kValue, "SevenZipSetCursorInterval"},
      {"UnZipQueryFunctionList", Shape::kValue, "SevenZipQueryFunctionList"},
      {"UnZipCloseArchive", Shape::kHandle, "SevenZipCloseArchive"},
      {"ZipUnZipCloseArchive", Shape::kHandle, "SevenZipCloseArchive"},
      {"UnZipGetArcFileName", Shape::kHandleText, "SevenZipGetArcFileName"},
      {"UnZipGetArcFileSize", Shape::kHandle, "SevenZipGetArcFileSize"},
      {"UnZipGetArcOriginalSize", Shape::kHandle, "SevenZipGetArcOriginalSize"},
      {"UnZipGetArcCompressedSize", Shape::kHandle, "SevenZipGetArcCompressedSize"},
      {"UnZipGetArcDate", Shape::kHandle, "SevenZipGetArcDate"},
      {"UnZipGetArcTime", Shape::kHandle, "SevenZipGetArcTime"},
      {"UnZipGetArcOSType", Shape::kHandle, "SevenZipGetArcOSType"},
      {"UnZipIsSFXFile", Shape::kHandle, "SevenZipIsSFXFile"},
      {"UnZipGetOriginalSize", Shape::kHandle, "SevenZipGetOriginalSize"},
      {"UnZipGetCompressedSize", Shape::kHandle, "SevenZipGetCompressedSize"},
      {"UnZipGetDate", Shape::kHandle, "SevenZipGetDate"},
      {"UnZipGetTime", Shape::kHandle, "SevenZipGetTime"},
      {"UnZipGetWriteTime", Shape::kHandle, "SevenZipGetWriteTime"},
      {"UnZipGetCreateTime", Shape::kHandle, "SevenZipGetWriteTime"},
      {"UnZipGetAccessTime", Shape::kHandle, "SevenZipGetWriteTime"},
      {"UnZipGetCRC", Shape::kHandle, "SevenZipGetCRC"},
      {"UnZipGetAttribute", Shape::kHandle, "SevenZipGetAttribute"},
      {"UnZipGetOSType", Shape::kHandle, "SevenZipGetOSType"},
      {"UnZipGetMethod", Shape::kHandleText, "SevenZipGetMethod"},
      {"UnZipSetOwnerWindow", Shape::kWindow, "SevenZipSetOwnerWindow"},
      {"UnZipClearOwnerWindow", Shape::kNone, "SevenZipClearOwnerWindow"},
      {"UnZipKillOwnerWindowEx", Shape::kWindow, "SevenZipKillOwnerWindowEx"},
      {"UnZipGetArcFileSizeEx", Shape::kHandlePointer, "SevenZipGetArcFileSizeEx"},
      {"UnZipGetArcOriginalSizeEx", Shape::kHandlePointer, "SevenZipGetArcOriginalSizeEx"},
      {"UnZipGetArcCompressedSizeEx", Shape::kHandlePointer, "SevenZipGetArcCompressedSizeEx"},
      {"UnZipGetOriginalSizeEx", Shape::kHandlePointer, "SevenZipGetOriginalSizeEx"},
      {"UnZipGetCompressedSizeEx", Shape::kHandlePointer, "SevenZipGetCompressedSizeEx"},
  };
  // The answer changes for every row (1001, 1002, ...), so a result taken from the wrong entry
  // point is caught.
  std::int32_t answer = 1000;
  for (const ForwardCase& c : cases) {
    fake.Reset();
    ++answer;
    fake.SetAnswer(c.backEnd, answer);
    char text[32] = {};
    std::int64_t size = 0;
    std::int32_t result = 0;
    std::string args;
    switch (c.shape) {
      case Shape::kNone:
        result = Get<NoArgs>(c.exportName)();
        break;
      case Shape::kValue:
        result = Get<OneValue>(c.exportName)(-7);
        args = "|-7";
        break;
      case Shape::kHandle:
        result = Get<OneHandle>(c.exportName)(H(0x5151));
        args = "|20817";
        break;
      case Shape::kWindow:
        result = Get<OneHandle>(c.exportName)(H(0x77));
        args = "|119";
        break;
      case Shape::kHandleText:
        // With a 12-byte buffer the text must be the first 11 characters of the entry point's name
        // plus a terminator, for example "SevenZipGet".
        result = Get<HandleText>(c.exportName)(H(0x5151), text, 12);
        args = "|20817|12";
        EXPECT_STREQ(text, std::string(c.backEnd).substr(0, 11).c_str()) << c.exportName;
        break;
      case Shape::kHandlePointer:
        result = Get<HandlePointer>(c.exportName)(H(0x5151), &size);
        args = "|20817";
        // 0x100000000 needs more than 32 bits, so this checks that the full 64-bit size comes back
        // through the pointer.
        EXPECT_EQ(size, 0x100000000LL) << c.exportName;
        break;
      case Shape::kConfig:
        result = Get<WindowTextMode>(c.exportName)(H(0x77), text, 3);
        // The log must show the caller's own buffer address, not another buffer's.
        args = "|119|" + std::to_string(reinterpret_cast<std::uintptr_t>(text)) + "|3";
        break;
    }
    EXPECT_EQ(result, answer) << c.exportName;
    // Exactly one logged call, to the expected entry point with the expected arguments.
    EXPECT_THAT(fake.Log(), ElementsAre(std::string(c.backEnd) + args)) << c.exportName;
  }
}

// All three commands reach the SevenZip entry point, carrying the window (3, or 0 for null), the
// translated command and the buffer size. An unsupported line returns 32796 and writes the message
// truncated to the buffer. With 20 bytes that is 19 characters plus a terminator. The third log
// size check shows that rejected lines never reach the back end.
TEST_F(PakkoDll, ZipAndUnZipTranslate) {
  fake.SetAnswer("SevenZip", 7);
  char out[100];
  EXPECT_EQ(Get<Command>("Zip")(H(3), "-u -q out.zip *.*", out, sizeof(out)), 7);
  EXPECT_EQ(Get<Command>("UnZip")(nullptr, "-n a.zip D:\\x/y\\", out, sizeof(out)), 7);
  EXPECT_EQ(Get<Command>("ZipUnZip")(nullptr, "-n a.zip D:\\x/y\\", out, sizeof(out)), 7);
  EXPECT_THAT(fake.Log(), ElementsAre("SevenZip|3|u -tzip -hide -- out.zip *|100", "SevenZip|0|x -aos -oD:\\x\\y\\ a.zip|100",
                                      "SevenZip|0|x -aos -oD:\\x\\y\\ a.zip|100"));
  EXPECT_EQ(Get<Command>("Zip")(nullptr, "-A a.zip", out, 20), 32796);
  EXPECT_STREQ(out, "Sorry, this command");
  EXPECT_EQ(Get<Command>("ZipUnZip")(nullptr, "-r a.zip", out, sizeof(out)), 32796);
  EXPECT_STREQ(out, "Sorry, this command or option is not supported by 'Fake of UnPakko.DLL'.");
  EXPECT_EQ(fake.Log().size(), 3u);
}

// Both name sets share the fake's two entries. Each record that comes back must already have
// slashes, "Stored" and the ratio 1000/300 → 700. Byte 558 must keep its 0xEE fill, so nothing is
// written past the method field.
TEST_F(PakkoDll, EnumeratesThroughBothNameSets) {
  fake.AddEntry("a\\b.txt", "Store", 10, 10);
  fake.AddEntry("\x95\x5C\\c", "Deflate", 1000, 300);
  EXPECT_NE(Get<NameMode>("UnZipCheckArchive")("\"x.zip\"", 1), 0);
  EXPECT_EQ(Get<Name>("UnZipGetFileCount")("\"x.zip\""), 2);
  for (const char* prefix : {"UnZip", "ZipUnZip"}) {
    const std::string p = prefix;
    void* h = Get<Open>((p + "OpenArchive").c_str())(nullptr, "\"x.zip\"", 7);
    // 0x1234 is the handle the fake hands out.
    ASSERT_EQ(h, H(0x1234)) << prefix;
    unsigned char record[600];
    std::memset(record, 0xEE, sizeof(record));
    ASSERT_EQ(Get<FindFirst>((p + "FindFirst").c_str())(h, "*.*", record), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(record + 26), "a/b.txt");
    EXPECT_STREQ(reinterpret_cast<char*>(record + 550), "Stored");
    ASSERT_EQ(Get<FindNext>((p + "FindNext").c_str())(h, record), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(record + 26), "\x95\x5C/c");
    std::uint16_t ratio;
    std::memcpy(&ratio, record + 20, 2);
    EXPECT_EQ(ratio, 700);
    EXPECT_EQ(record[558], 0xEE);
    char name[16];
    EXPECT_EQ(Get<HandleText>("UnZipGetFileName")(h, name, sizeof(name)), 0);
    EXPECT_STREQ(name, "\x95\x5C/c");
    EXPECT_EQ(Get<OneHandle>("UnZipGetRatio")(h), 700);
    // A third FindNext after the two entries returns -1.
    EXPECT_EQ(Get<FindNext>((p + "FindNext").c_str())(h, record), -1);
    Get<OneHandle>((p + "CloseArchive").c_str())(h);
  }
  // The logged open shows the quotes stripped from the name and 0 in the last place, although 7
  // was passed. FindFirst shows "*.*" reduced to "*".
  EXPECT_EQ(fake.Calls("SevenZipOpenArchive").front(), "SevenZipOpenArchive|0|x.zip|0");
  EXPECT_EQ(fake.Calls("SevenZipFindFirst").back(), "SevenZipFindFirst|4660|*");
  EXPECT_EQ(fake.Calls("SevenZipCloseArchive").size(), 2u);
}

// The builder runs inside the DLL, so the fake's log stays empty. A null output buffer of size 0
// is accepted, and the archive is deleted after joining.
TEST_F(PakkoDll, BuildsASelfExtractor) {
  qhtest::ScratchFolder folder;
  folder.Write("stub.dat", std::string("MZ\0\1", 4));
  folder.Write("a.zip", "PK-data");
  const std::string line = "--sfx=\"" + folder.Path("stub.dat") + "\" \"" + folder.Path("a.zip") + "\"";
  EXPECT_EQ(Get<Command>("Zip")(nullptr, line.c_str(), nullptr, 0), 0);
  EXPECT_EQ(folder.Read("a.exe"), std::string("MZ\0\1PK-data", 11));
  EXPECT_FALSE(folder.Exists("a.zip"));
  EXPECT_TRUE(fake.Log().empty());
}

}  // namespace
