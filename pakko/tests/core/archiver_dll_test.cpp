// The DLL's behaviour against the recording fake back end: binding, command forwarding,
// enumeration and the answers given without the back end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "pakko/archiver_dll.h"
#include "pakko/entry_info.h"
#include "platform/host_path.h"
#include "reported_path.h"
#include "testing/fake_control.h"
#include "testing/scratch_folder.h"

namespace pakko {
namespace {

using pakko_test::FakeBackEnd;
using pakko_test::ProgramFolder;
using ::testing::ElementsAre;

// Each test builds its own ArchiverDll around the shared fake and records every message that DLL
// would show.
class ArchiverDllTest : public ::testing::Test {
 protected:
  // The message callback stores caption, text, style and owner joined by '|' and answers 1, so
  // tests compare each shown message as one string.
  ArchiverDll MakeDll(const std::string& backEnd) {
    return ArchiverDll(backEnd, [this](Window owner, const std::string& text, const std::string& caption,
                                       unsigned int style) {
      shown.push_back(caption + "|" + text + "|" + std::to_string(style) + "|" +
                      std::to_string(reinterpret_cast<std::uintptr_t>(owner)));
      return 1;
    });
  }
  // Stops the test when the fake library could not be loaded; Reset starts each test with an empty
  // call log.
  void SetUp() override {
    ASSERT_TRUE(fake.Loaded());
    fake.Reset();
  }
  std::vector<std::string> shown;
  // Declared before fake, which is built from it, so the path is initialised when fake is
  // constructed.
  const std::string fullFake = ProgramFolder() + "7-zip32.DLL";
  FakeBackEnd fake{fullFake};
};

TEST_F(ArchiverDllTest, BindingVariants) {
  // The exact record every failed binding attempt below must leave.
  const std::string notFound = "UnPakko.DLL|not found '7-zip32.DLL'...|16|0";  // OK + error icon, no owner

  ArchiverDll full = MakeDll(fullFake);
  EXPECT_TRUE(full.BindBackEnd());
  // Binding an object that is already bound succeeds again without a message.
  EXPECT_TRUE(full.BindBackEnd());
  EXPECT_TRUE(shown.empty());

  // A missing required entry point: silently unbound, and again at the next attempt.
  ArchiverDll noRequired = MakeDll(platform::hostpath::Join(ProgramFolder() + "fake-no-required", "7-zip32.DLL"));
  EXPECT_FALSE(noRequired.BindBackEnd());
  EXPECT_EQ(noRequired.Zip(nullptr, "a.zip", nullptr, 0), kBackEndMissing);
  EXPECT_EQ(noRequired.QueryEncryption(), 0);
  EXPECT_TRUE(shown.empty());

  // A missing optional entry point binds; without the type query nothing counts as ZIP.
  ArchiverDll noOptional = MakeDll(platform::hostpath::Join(ProgramFolder() + "fake-no-optional", "7-zip32.DLL"));
  EXPECT_TRUE(noOptional.BindBackEnd());
  EXPECT_EQ(noOptional.CheckArchive("a.zip", 0), 0);

  // No library at all: the message at every attempt, nothing forwarded.
  ArchiverDll absent = MakeDll(platform::hostpath::Join(ProgramFolder() + "no-such-folder", "7-zip32.DLL"));
  EXPECT_FALSE(absent.BindBackEnd());
  EXPECT_EQ(absent.Zip(nullptr, "-r a.zip", nullptr, 0), kBackEndMissing);
  EXPECT_EQ(absent.UnZip(nullptr, "a.zip", nullptr, 0), kBackEndMissing);
  EXPECT_EQ(absent.QueryEncryption(), 0);
  EXPECT_EQ(absent.GetRunning(), 0);
  EXPECT_EQ(absent.ConfigDialog(nullptr, nullptr, 0), 0);
  // Six attempts, six messages: BindBackEnd, Zip, UnZip, QueryEncryption, GetRunning and
  // ConfigDialog each try to bind again and each show the message.
  EXPECT_EQ(shown, std::vector<std::string>(6, notFound));
  shown.clear();
  // Answers that need no binding attempt, and forwarders of an unbound back end.
  EXPECT_EQ(absent.QueryOpenFunctionList(25), 0);
  // Forward on an unbound entry answers zero instead of calling anything.
  EXPECT_EQ(absent.Forward<std::int32_t>(Entry::kGetArcDate, static_cast<ArchiveHandle>(nullptr)), 0);
  EXPECT_EQ(absent.CheckArchive("a.zip", 0), 0);
  EXPECT_EQ(absent.GetFileCount("a.zip"), kEnumerationError);
  EXPECT_EQ(absent.OpenArchive(nullptr, "a.zip"), nullptr);
  unsigned char record[EntryInfoLayout::kSize] = {};
  EXPECT_EQ(absent.FindFirst(nullptr, "*", record), kEnumerationError);
  EXPECT_EQ(absent.FindNext(nullptr, record), kEnumerationError);
  EXPECT_EQ(absent.GetFileName(nullptr, nullptr, 0), kEnumerationError);
  EXPECT_EQ(absent.GetRatio(nullptr), kEnumerationError);
  EXPECT_EQ(absent.GetArcRatio(nullptr), kEnumerationError);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(fake.Log().empty());  // none of the unbound objects reached the fake
}

TEST_F(ArchiverDllTest, QueryFunctionLists) {
  ArchiverDll dll = MakeDll(fullFake);
  ASSERT_TRUE(dll.BindBackEnd());
  // Each case is a function number with the expected answers of the full list and of the
  // open-archive list; -1 and 27 check both ends of the range.
  struct Case {
    int number, all, open;
  };
  const Case cases[] = {{0, 1, 0},  {1, 1, 0},  {8, 1, 0},  {17, 1, 0}, {19, 1, 0}, {2, 0, 0},  {16, 0, 0},
                        {18, 0, 0}, {-1, 0, 0}, {22, 0, 0}, {23, 0, 1}, {24, 0, 1}, {25, 0, 1}, {26, 0, 1},
                        {27, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ArchiverDll::QueryFunctionList(c.number), c.all) << c.number;
    EXPECT_EQ(dll.QueryOpenFunctionList(c.number), c.open) << c.number;
  }
  // With the full fake bound, QueryEncryption answers 1.
  EXPECT_EQ(dll.QueryEncryption(), 1);
}

TEST_F(ArchiverDllTest, ZipAndUnZipSendOneCommand) {
  ArchiverDll dll = MakeDll(fullFake);
  // Every SevenZip call now answers 4242 and writes this text to the output buffer; Zip and UnZip
  // must hand both back unchanged.
  fake.SetAnswer("SevenZip", 4242);
  fake.SetOutput("back end says hi");
  char out[64] = {};
  Window owner = reinterpret_cast<Window>(std::uintptr_t{77});
  EXPECT_EQ(dll.Zip(owner, "-r -9 test.zip C:\\src\\ *.c", out, sizeof(out)), 4242);
  EXPECT_STREQ(out, "back end says hi");
  EXPECT_EQ(dll.UnZip(nullptr, "-o -j a.zip", out, 5), 4242);
  EXPECT_EQ(dll.Zip(nullptr, nullptr, nullptr, 0), 4242);
  EXPECT_EQ(dll.UnZip(nullptr, nullptr, nullptr, 0), 4242);
  // Each logged call holds owner, translated command and buffer size. "-o -j a.zip" becomes e with
  // -aoa, and a null command line translates as an empty one, leaving "a -tzip --" and "x" once
  // the trailing space is trimmed.
  EXPECT_THAT(fake.Calls("SevenZip|"),
              ElementsAre("SevenZip|77|a -tzip -r0 -mx9 -- test.zip C:\\src\\ *.c|64", "SevenZip|0|e -aoa a.zip|5",
                          "SevenZip|0|a -tzip --|0", "SevenZip|0|x|0"));
}

TEST_F(ArchiverDllTest, UnsupportedSwitchMessageIsCutToTheBuffer) {
  ArchiverDll dll = MakeDll(fullFake);
  const std::string zipText = "Sorry, this command or option is not supported by 'Fake of Pakko.DLL'.";
  const std::string unzipText = "Sorry, this command or option is not supported by 'Fake of UnPakko.DLL'.";
  // Sizes 0 and 1 check the empty edges, 10 cuts the text and 100 holds it whole.
  for (std::uint32_t size : {0u, 1u, 10u, 100u}) {
    char out[120];
    std::memset(out, '#', sizeof(out));
    EXPECT_EQ(dll.Zip(nullptr, "-k a.zip", out, size), kNotSupported);
    // Bytes written, terminating zero included: for size 10 that is min(text length, 9) + 1 = 10,
    // nine characters and the zero; for size 0 nothing.
    const std::size_t written = size == 0 ? 0 : std::min<std::size_t>(zipText.size(), size - 1) + 1;
    if (size > 0) {
      EXPECT_EQ(std::string(out), zipText.substr(0, written - 1)) << size;
    }
    // Every byte past the written part must still be '#', so nothing lands beyond the given size.
    for (std::size_t i = written; i < sizeof(out); ++i) ASSERT_EQ(out[i], '#') << size << " " << i;

    std::memset(out, '#', sizeof(out));
    // -d is no UnZip switch, so it falls to the unsupported default.
    EXPECT_EQ(dll.UnZip(nullptr, "-d a.zip", out, size), kNotSupported);
    const std::size_t unzipWritten = size == 0 ? 0 : std::min<std::size_t>(unzipText.size(), size - 1) + 1;
    if (size > 0) {
      EXPECT_EQ(std::string(out), unzipText.substr(0, unzipWritten - 1)) << size;
    }
    for (std::size_t i = unzipWritten; i < sizeof(out); ++i) ASSERT_EQ(out[i], '#') << size << " " << i;
  }
  EXPECT_EQ(dll.Zip(nullptr, "-k", nullptr, 50), kNotSupported);  // no buffer: nothing written
  // An unsupported switch stops before the back end is called.
  EXPECT_TRUE(fake.Calls("SevenZip|").empty());
}

TEST_F(ArchiverDllTest, SelfExtractorNeverCallsTheBackEnd) {
  ArchiverDll dll = MakeDll(fullFake);
  qhtest::ScratchFolder folder;
  folder.Write("stub.dat", "S");
  folder.Write("a.ZIP", "Z");
  // The stub's bytes, then the archive's, land in a.exe next to the archive; x.txt plays no part
  // and the call returns 0.
  EXPECT_EQ(dll.Zip(nullptr, ("-9 -r --sfx=" + folder.Path("stub.dat") + " " + folder.Path("a.ZIP") + " x.txt").c_str(),
                    nullptr, 0), 0);
  EXPECT_EQ(folder.Read("a.exe"), "SZ");
  // Without '=' the default stub stays and a.txt becomes the archive, so the extension test fails
  // with -1 and one message.
  EXPECT_EQ(dll.Zip(nullptr, ("--sfx " + folder.Path("a.txt")).c_str(), nullptr, 0), -1);
  ASSERT_EQ(shown.size(), 1u);
  // Style 0 and owner 0; the path shows backslashes because operands have '/' replaced, and the
  // archive's trailing space is stripped before the message.
  EXPECT_EQ(shown[0], "fPAKKO|File Extension is not '.ZIP'. File=[" + pakko_test::Backslashed(folder.Path("a.txt")) + "]|0|0");
  EXPECT_TRUE(fake.Calls("SevenZip|").empty());
}

TEST_F(ArchiverDllTest, ArchiveNamesAreCleanedAndTypeChecked) {
  ArchiverDll dll = MakeDll(fullFake);
  ASSERT_TRUE(dll.BindBackEnd());
  // Both leading quotes and the closing one go, so the back end gets "a b.zip"; with the check and
  // type query passing here, the answer is 1.
  EXPECT_EQ(dll.CheckArchive("\"\"a b.zip\"", 3), 1);
  fake.SetAnswer("SevenZipGetArchiveType", 2);  // accepted, but not a ZIP archive
  EXPECT_EQ(dll.CheckArchive("x.7z", 0), 0);
  fake.SetAnswer("SevenZipCheckArchive", 0);  // not an archive: the type is not asked
  EXPECT_EQ(dll.CheckArchive("x.txt", 1), 0);
  fake.SetAnswer("SevenZipGetFileCount", 12);
  EXPECT_EQ(dll.GetFileCount("\"a.zip\""), 12);
  // Owner 5 reaches the back end, and the back end's handle 0x1234 comes back unchanged.
  EXPECT_EQ(dll.OpenArchive(reinterpret_cast<Window>(std::uintptr_t{5}), "\"a.zip\""),
            reinterpret_cast<ArchiveHandle>(std::uintptr_t{0x1234}));
  // A null name is sent as an empty one, as the last log entry shows.
  EXPECT_EQ(dll.GetFileCount(nullptr), 12);
  EXPECT_THAT(fake.Log(), ElementsAre("SevenZipCheckArchive|a b.zip|3", "SevenZipGetArchiveType|a b.zip",
                                      "SevenZipCheckArchive|x.7z|0", "SevenZipGetArchiveType|x.7z",
                                      "SevenZipCheckArchive|x.txt|1", "SevenZipGetFileCount|a.zip",
                                      "SevenZipOpenArchive|5|a.zip|0", "SevenZipGetFileCount|"));
}

TEST_F(ArchiverDllTest, EnumerationPostProcessesEveryRecord) {
  ArchiverDll dll = MakeDll(fullFake);
  ASSERT_TRUE(dll.BindBackEnd());
  fake.AddEntry("dir\\sub\\a.txt", "Store", 1000, 1000);
  fake.AddEntry("\x95\x5C\\\x83\x5C.txt", "Deflate", 1000, 300);
  ArchiveHandle h = dll.OpenArchive(nullptr, "a.zip");

  // Eight bytes beyond the record, filled with 0xCD, catch any write past EntryInfoLayout::kSize.
  std::vector<unsigned char> record(EntryInfoLayout::kSize + 8, 0xCD);
  auto name = [&] { return std::string(reinterpret_cast<char*>(record.data() + 26)); };
  auto method = [&] { return std::string(reinterpret_cast<char*>(record.data() + 550)); };
  auto ratio = [&] {
    std::uint16_t r;
    std::memcpy(&r, record.data() + 20, 2);
    return r;
  };
  ASSERT_EQ(dll.FindFirst(h, "*.*", record.data()), 0);
  // Backslashes become slashes and "Store" becomes "Stored"; equal sizes give ratio 0 because the
  // compressed size is not below the original.
  EXPECT_EQ(name(), "dir/sub/a.txt");
  EXPECT_EQ(method(), "Stored");
  EXPECT_EQ(ratio(), 0);
  char buffer[64];
  EXPECT_EQ(dll.GetFileName(h, buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "dir/sub/a.txt");

  ASSERT_EQ(dll.FindNext(h, record.data()), 0);
  // Both double-byte characters end in 0x5C and stay whole; only the single backslash between them
  // becomes '/'.
  EXPECT_EQ(name(), "\x95\x5C/\x83\x5C.txt");
  EXPECT_EQ(method(), "Deflate");
  // (1000 - 300) * 1000 + 500 = 700500, divided by 1000 gives 700.
  EXPECT_EQ(ratio(), 700);
  EXPECT_EQ(dll.GetRatio(h), 700);
  EXPECT_EQ(dll.GetFileName(h, buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "\x95\x5C/\x83\x5C.txt");
  for (std::size_t i = EntryInfoLayout::kSize; i < record.size(); ++i) EXPECT_EQ(record[i], 0xCD);

  // The end: the record is post-processed all the same, and the result passes through.
  EXPECT_EQ(dll.FindNext(h, record.data()), -1);
  EXPECT_EQ(name(), "\x95\x5C/\x83\x5C.txt");

  // Other wildcards pass unchanged; a null record and a zero-size buffer are left alone.
  EXPECT_EQ(dll.FindFirst(h, "*.*x", nullptr), 0);
  EXPECT_EQ(dll.FindFirst(h, "\"*.*\"", nullptr), 0);
  buffer[0] = 'Q';
  EXPECT_EQ(dll.GetFileName(h, buffer, 0), 0);
  EXPECT_EQ(buffer[0], 'Q');
  // A buffer of 4 holds "dir" and its zero, cutting the name.
  EXPECT_EQ(dll.GetFileName(h, buffer, 4), 0);
  EXPECT_STREQ(buffer, "dir");

  // 4660 is the handle 0x1234 in decimal; only the exact wildcard "*.*" is sent as "*".
  EXPECT_THAT(fake.Calls("SevenZipFindFirst"),
              ElementsAre("SevenZipFindFirst|4660|*", "SevenZipFindFirst|4660|*.*x", "SevenZipFindFirst|4660|\"*.*\""));
}

TEST_F(ArchiverDllTest, RatiosAskOriginalThenCompressed) {
  ArchiverDll dll = MakeDll(fullFake);
  ASSERT_TRUE(dll.BindBackEnd());
  struct Case {
    std::int32_t u, c, ratio;
  };
  // 3000000 and 1000000 take the 64-bit path: d = 3000 and (2000000 + 1500) / 3000 = 667. Read as
  // an unsigned 32-bit size, -1 is 4294967295, and d = 4294967 gives (4294967295 + 2147483) /
  // 4294967 = 1000.
  const Case cases[] = {{1000, 300, 700}, {0, 0, 0}, {100, 150, 0}, {3000000, 1000000, 667}, {-1, 0, 1000}};
  for (const Case& c : cases) {
    // Reset clears the log, so each case sees only its own four calls.
    fake.Reset();
    fake.SetAnswer("SevenZipGetArcOriginalSize", c.u);
    fake.SetAnswer("SevenZipGetArcCompressedSize", c.c);
    fake.SetAnswer("SevenZipGetOriginalSize", c.u);
    fake.SetAnswer("SevenZipGetCompressedSize", c.c);
    EXPECT_EQ(dll.GetArcRatio(nullptr), c.ratio) << c.u;
    EXPECT_EQ(dll.GetRatio(nullptr), c.ratio) << c.u;
    // For both ratios the original size is asked before the compressed size.
    EXPECT_THAT(fake.Log(), ElementsAre("SevenZipGetArcOriginalSize|0", "SevenZipGetArcCompressedSize|0",
                                        "SevenZipGetOriginalSize|0", "SevenZipGetCompressedSize|0"));
  }
}

}  // namespace
}  // namespace pakko
