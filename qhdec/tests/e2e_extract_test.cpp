// The program as a user runs it: usage, extraction, test, listing, exit codes.
#include "e2e_support.h"

namespace qhdec::testing {
namespace {

// The exact English usage shown after kUsageLine; every usage case compares the whole body against
// it.
const std::string kUsage = std::string(kUsageLine) + "\n" +
    "       : A> qhdec file.qh1           (Extract an archive 'file.qh1')\n"
    "       : A> qhdec -d file.qh1        (Extract an archive 'file.qh1' and put it into a folder you like.)\n"
    "       : A> qhdec -dC:\\TMP\\ file.qh1 (Extract and put extracted file(s) into a folder'C:\\TMP\\')\n"
    "       : A> qhdec -pPASS file.qh1    (Extract by using password 'PASS')\n"
    "       : A> qhdec -y file.qh1        (Program automatically chooses [Yes] at all inquires in a process.)\n"
    "       : A> qhdec -t file.qh1        (Test an archive 'file.qh1' without extracting.)\n"
    "       : A> qhdec -l file.qh1        (Print list an archive 'file.qh1' without extracting.)\n"
    "       : A> qhdec -j file.qh1        (Japanese message.)\n";

// 2001-09-09 01:46:40 UTC and 2009-02-13 23:31:31 UTC.
constexpr std::int32_t kTimeA = 1000000000;
constexpr std::int32_t kTimeB = 1234567891;

// The entry sizes are 5 + 12 + 0 = 17 bytes, and the empty e.txt checks that a zero-byte entry is
// still written with its time.
std::vector<qhpack::Entry> ThreeEntries() {
  return {MakeEntry("a.txt", "hello", kTimeA), MakeEntry("dir\\b.txt", "hello, world", kTimeB),
          MakeEntry("e.txt", "", kTimeA)};
}

using UsageTest = E2eTest;

// Each case ends with status 1 and exactly the usage. Valid options without an archive show the
// usage alone, while an illegal option is named before it.
TEST_F(UsageTest, IllegalOptionsAndMissingArchivesShowTheUsage) {
  const std::string archive = In("a.qh1");
  const struct {
    std::vector<std::string> arguments;
    std::string shown;
  } cases[] = {
      {{}, kUsage},
      {{"-t", "-y", "-dout"}, kUsage},
      {{"-x", archive}, "Illegal Option!! : -x\n\n" + kUsage},
      {{archive, "-T"}, "Illegal Option!! : -T\n\n" + kUsage},  // upper case is no option
      {{"-p", archive}, "Illegal Option!! : -p\n\n" + kUsage},  // -p needs its password
      {{"-", archive}, "Illegal Option!! : -\n\n" + kUsage},
      // Nothing after the illegal option is looked at.
      {{"-z", "-x", archive}, "Illegal Option!! : -z\n\n" + kUsage},
  };
  for (const auto& c : cases) {
    const ChildResult result = Qhdec(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(Body(result), c.shown);
  }
}

using ExtractTest = E2eTest;

// The output folder and its parent are both created by the run.
TEST_F(ExtractTest, WritesEveryEntryWithItsBytesAndTimeIntoANewFolder) {
  const std::string archive = MakeArchive("a.qh1", ThreeEntries());
  // Neither the folder nor its parent exists yet.
  const std::string out = In("new/out");
  const ChildResult result = Qhdec({"-d" + out, archive});
  EXPECT_EQ(result.exitCode, 0);
  // Batches: {a.txt} then {dir\b.txt, e.txt}, as the largest entry bounds them.
  EXPECT_EQ(Body(result), "in name: " + archive + " (" + ArchiveSize() + " byte)\n" + Figure("   0.0%\r") +
                              "out name: " + FolderShown(out) + " (3 file: 17 byte)\n" + ProgressAt(0) +
                              "out 1/3: a.txt (5 byte)" + EntryEnd() + ProgressAt(5) + "out 2/3: " +
                              Shown("dir\\b.txt") + " (12 byte)" + EntryEnd() + "out 3/3: e.txt (0 byte)" + EntryEnd() +
                              Figure(" 100.0%\r") +
                              "Information(1038):\nExtraction Process is done successfully.\n"
                              "(Processed in : T seconds, R byte/sec.)\n");
  EXPECT_EQ(ReadBytes(In("new/out/a.txt")), "hello");
  EXPECT_EQ(ReadBytes(In("new/out/dir/b.txt")), "hello, world");
  EXPECT_EQ(ReadBytes(In("new/out/e.txt")), "");
  EXPECT_EQ(ModifiedTime(In("new/out/a.txt")), kTimeA);
  EXPECT_EQ(ModifiedTime(In("new/out/dir/b.txt")), kTimeB);
  EXPECT_EQ(ModifiedTime(In("new/out/e.txt")), kTimeA);
}

// Without -d, output goes to the archive's folder. The entry holds a NUL byte and a 0xff byte, so
// a binary payload must come back byte for byte.
TEST_F(ExtractTest, WithoutFolderWritesBesideTheArchive) {
  const std::string archive = MakeArchive("one.qh1", {MakeEntry("only.bin", std::string("\0\1\2\xff", 4), kTimeB)});
  const ChildResult result = Qhdec({archive});
  EXPECT_EQ(result.exitCode, 0);
  // One entry: no folder line.
  EXPECT_EQ(Body(result), "in name: " + archive + " (" + ArchiveSize() + " byte)\n" + Figure("   0.0%\r") +
                              ProgressAt(0) + "out 1/1: only.bin (4 byte)" + EntryEnd() + Figure(" 100.0%\r") +
                              "Information(1038):\n"
                              "Extraction Process is done successfully.\n(Processed in : T seconds, R byte/sec.)\n");
  EXPECT_EQ(ReadBytes(In("only.bin")), std::string("\0\1\2\xff", 4));
  EXPECT_EQ(ModifiedTime(In("only.bin")), kTimeB);
}

TEST_F(ExtractTest, LargeEntriesAreDecodedInChunksWithProgress) {
  // 100,000 bytes of varied text: five chunks of 20,000 bytes.
  std::string big;
  // Multiplying by 7919 modulo 100003 varies the line numbers so the text is not one repeated
  // line. The resize then trims it to exactly 100,000 bytes.
  for (int i = 0; big.size() < 100000; ++i) big += platform::Format("line %d of the big entry\n", i * 7919 % 100003);
  big.resize(100000);
  const std::string archive = MakeArchive("big.qh1", {MakeEntry("big.txt", big, kTimeA)});
  const ChildResult result = Qhdec({"-t", archive});
  EXPECT_EQ(result.exitCode, 0);
  std::string progress;
  // Chunk starts 0, 20000, 40000, 60000 and 80000 each print a progress figure before the entry's
  // line.
  for (int k = 0; k < 5; ++k) progress += ProgressAt(k * 20000);
  const std::string body = Body(result);
  EXPECT_NE(body.find(Figure("   0.0%\r") + progress + "test 1/1: big.txt (100,000 byte)\n"), std::string::npos)
      << body;
  // Test mode decodes the big entry but writes nothing.
  EXPECT_EQ(ReadBytes(In("big.txt")), "<missing>");
}

using TestModeTest = E2eTest;

TEST_F(TestModeTest, DecodesEverythingAndWritesNothing) {
  const std::string archive = MakeArchive("a.qh1", ThreeEntries());
  // Options act wherever they stand.
  const ChildResult result = Qhdec({archive, "-t"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string afterFirst = ProgressAt(5);
  // In test mode each entry's line ends with a plain newline instead of EntryEnd(). The figure for
  // offset 5 is repeated after the second and third entries.
  EXPECT_EQ(Body(result), "in name: " + archive + " (" + ArchiveSize() + " byte)\n" + Figure("   0.0%\r") +
                              "test name: " + folder_ + kSep + " (3 file: 17 byte)\n" + ProgressAt(0) +
                              "test 1/3: a.txt (5 byte)\n" + ProgressAt(5) + "test 2/3: " + Shown("dir\\b.txt") +
                              " (12 byte)\n" + afterFirst + "test 3/3: e.txt (0 byte)\n" + afterFirst +
                              Figure(" 100.0%\r") +
                              "Information(1019):\nExtraction TEST has done.\n has no any errors.\n"
                              "(Tested in : T seconds, R byte/sec.)\n");
  EXPECT_FALSE(Exists(In("a.txt")));
  EXPECT_FALSE(Exists(In("dir")));
}

// The listing has a fixed-width date, time and size column followed by the shown name.
TEST_F(TestModeTest, ListingShowsDateTimeSizeAndName) {
  const std::string archive = MakeArchive(
      "a.qh1", {MakeEntry("a.txt", "hello", kTimeA), MakeEntry("dir\\b.txt", "hello, world", kTimeB),
                MakeEntry("big", std::string(123456789 % 1000 + 1000, 'x'), 975844800 - 43200 + 42325)});
  const std::string expected =
      "1/3 2001/09/09  1:46:40        5 a.txt\n"
      "2/3 2009/02/13 23:31:31       12 " + Shown("dir\\b.txt") + "\n"
      "3/3 2000/12/03 11:45:25     1789 big\n";
  // The last of -t and -l wins.
  for (const auto& arguments : {std::vector<std::string>{"-l", archive}, {"-t", "-l", archive}}) {
    const ChildResult result = Qhdec(arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(Body(result), expected);
  }
  // With -t last, the run tests instead of listing and ends with the test summary.
  const ChildResult tested = Qhdec({"-l", "-t", archive});
  EXPECT_NE(tested.out.find("Information(1019)"), std::string::npos);
}

TEST_F(TestModeTest, DamagedArchivesFailWithTheirMessages) {
  std::string big;
  // The 20000 numbered lines make the second entry's coded bytes take up most of the archive.
  for (int i = 1; i <= 20000; ++i) big += platform::Format("%d\n", i);
  const std::string good = MakeArchive("good.qh1", {MakeEntry("a.txt", "hello", kTimeA), MakeEntry("b.txt", big, kTimeA)});
  // The stream ends long before the second entry's bytes do.
  const std::string damaged = archive_.substr(0, archive_.size() * 2 / 3);
  WriteBytes(In("damaged.qh1"), damaged);
  WriteBytes(In("text.qh1"), "this is not an archive at all");
  WriteBytes(In("short.qh1"), "qh01");

  const ChildResult result = Qhdec({"-d" + In("out"), In("damaged.qh1")});
  EXPECT_EQ(result.exitCode, 2);
  const bool pastEnd = result.out.find("Message(2031):\nData in input file is extraordinary.\na code exists over  area.") !=
                       std::string::npos;
  const bool badReference =
      result.out.find("Message(2032):\nData in input file is extraordinary.\na data refer a data(s) which does not exist.") !=
      std::string::npos;
  // Where the cut lands in the coded stream decides which of the two damage messages appears, so
  // either is accepted.
  EXPECT_TRUE(pastEnd || badReference) << result.out;
  // The failing batch is never written.
  EXPECT_FALSE(Exists(In("out/b.txt")));

  const ChildResult notArchive = Qhdec({"-t", In("text.qh1")});
  EXPECT_EQ(notArchive.exitCode, 2);
  EXPECT_EQ(Body(notArchive), "Message(2022):\nThis file(" + In("text.qh1") +
                                  ") is not QH-compressed file.\nProcess can not continue. Thus stopped.\n");
  // The four bytes are too few for the program to read an archive header, so the run fails on
  // fread (2021) rather than on the format check (2022).
  const ChildResult tooShort = Qhdec({"-l", In("short.qh1")});
  EXPECT_EQ(tooShort.exitCode, 2);
  EXPECT_EQ(Body(tooShort), "Message(2021):\nFile(" + In("short.qh1") +
                                ") cannot be opened(fread)\nProcess can not continue. Thus stopped.\n");
  // The undamaged archive tests cleanly, so the failures above come from the damage alone.
  EXPECT_EQ(Qhdec({"-t", good}).exitCode, 0);
}

// A missing archive between two good ones fails with 2020 but lets the next one run. The overall
// status is 2, and the failure message sits between the two extractions in the output.
TEST_F(TestModeTest, AMissingArchiveDoesNotStopTheOthers) {
  const std::string a = MakeArchive("a.qh1", {MakeEntry("from_a.txt", "A", kTimeA)});
  const std::string c = MakeArchive("c.qh1", {MakeEntry("from_c.txt", "C", kTimeA)});
  const std::string b = In("b.qh1");
  const ChildResult result = Qhdec({a, b, c});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(ReadBytes(In("from_a.txt")), "A");
  EXPECT_EQ(ReadBytes(In("from_c.txt")), "C");
  const std::string body = Body(result);
  const std::size_t failure =
      body.find("Message(2020):\nFile(" + b + ") cannot be opened(fopen)\nProcess can not continue. Thus stopped.\n");
  ASSERT_NE(failure, std::string::npos) << body;
  EXPECT_LT(body.find("out 1/1: from_a.txt"), failure);
  EXPECT_GT(body.find("out 1/1: from_c.txt"), failure);
  // The files from the first run now exist, so -y is needed to write over them without a question.
  // Without the missing archive, the status is 0.
  EXPECT_EQ(Qhdec({"-y", a, c}).exitCode, 0);
}

}  // namespace
}  // namespace qhdec::testing
