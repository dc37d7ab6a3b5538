/*
 * Tests opening archive images that are built in memory or written to a scratch folder. The header
 * and directory block are read into a Directory, NextBatch groups entries into data blocks, and
 * WalkArchive through CollectingSink decodes every entry to compare it with its source. Password
 * cases derive a key and check byte, scramble images with them and answer the callback's prompt.
 * Self-extracting cases put an archive behind a program and find its header through a big-endian
 * length at the file's end, checking each failure by return value and the callback's reports.
 */
#include <gtest/gtest.h>

#include <random>

#include "archive_builder.h"
#include "engine/archive.h"
#include "engine/archive_check.h"
#include "engine/archive_walk.h"
#include "engine/format.h"
#include "engine/language.h"
#include "engine/messages.h"
#include "testing/scratch_folder.h"

namespace {

using namespace enginetest;

// Covers a name with both separators, binary contents holding a zero byte, an empty entry, a
// negative time and the largest 32-bit time.
std::vector<TestEntry> SampleEntries() {
  return {{"readme.txt", "hello, world\n", 1000000000},
          {"dir/sub\\a.bin", std::string("\x00\x01\x02\xff", 4), -5},
          {"empty", "", 0x7FFFFFFF},
          {"last.txt", "the last entry", 86400}};
}

int OpenImage(engine::ArchiveExtractor& extractor, const std::vector<std::uint8_t>& image) {
  return extractor.OpenMemory(image.data(), image.size(), "mem.qh1");
}

// Keeps every entry's contents.
class CollectingSink : public engine::WalkSink {
 public:
  // Fails the test if the walk hands entries out of order, since each index must equal the number
  // of contents already kept.
  std::int32_t Entry(std::int32_t index, const std::uint8_t* data, std::int32_t size) override {
    EXPECT_EQ(index, static_cast<std::int32_t>(contents.size()));
    contents.emplace_back(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    return 0;
  }
  std::vector<std::string> contents;
};

// Decodes every data block of an open archive and returns the entries' contents.
std::vector<std::string> DecodeEntries(engine::ArchiveExtractor& extractor, int* failure) {
  CollectingSink sink;
  // Step 0 decodes each block in one chunk.
  const engine::WalkResult walked = engine::WalkArchive(extractor, sink, 0);
  *failure = walked.failureCode;
  return sink.contents;
}

TEST(ArchiveOpen, ReadsHeaderAndDirectoryAndStandsAtTheFirstDataBlock) {
  RecordingCallback callback;
  engine::ArchiveExtractor extractor(&callback, nullptr);
  const auto entries = SampleEntries();
  const auto image = ArchiveImage(entries);
  ASSERT_EQ(OpenImage(extractor, image), 0);
  EXPECT_TRUE(callback.reports.empty());
  const engine::Directory& d = *extractor.directory();
  EXPECT_EQ(d.count, 4);
  // Sizes 13, 4, 0 and 14 sum to the data size 31, and the largest, 14, is maxSize.
  EXPECT_EQ(ValuesOf(d.sizes), (std::vector<std::int32_t>{13, 4, 0, 14}));
  EXPECT_EQ(ValuesOf(d.times), (std::vector<std::int32_t>{1000000000, -5, 0x7FFFFFFF, 86400}));
  // The forward slash comes back as a backslash.
  EXPECT_EQ(NamesOf(d), (std::vector<std::string>{"readme.txt", "dir\\sub\\a.bin", "empty", "last.txt"}));
  EXPECT_EQ(d.maxSize, 14);
  EXPECT_EQ(d.callback, &callback);
  EXPECT_EQ(*extractor.directoryAddress(), extractor.directory());
  EXPECT_EQ(extractor.entryCount(), 4);
  EXPECT_EQ(extractor.dataSize(), 31);
  // Eight bytes per entry for the size and time columns (4 x 8 = 32), then each name with its
  // terminating zero: 10+1, 13+1, 5+1 and 8+1.
  EXPECT_EQ(extractor.directorySize(), 32 + 11 + 14 + 6 + 9);
  EXPECT_EQ(extractor.totalSize(), extractor.directorySize() + 31);

  int failure = 0;
  const auto contents = DecodeEntries(extractor, &failure);
  EXPECT_EQ(failure, 0);
  ASSERT_EQ(contents.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(contents[i], entries[i].data) << i;
}

TEST(ArchiveOpen, BatchesAreCutGreedilyByTheLargestEntry) {
  engine::Directory d;
  d.count = 6;
  // Greedy with limit 30: 10+20 fills the first batch (next 2), 30 and the zero-sized entry make
  // the second (next 4), and 25+5 the third (next 6); each reports 30 bytes.
  std::vector<std::int32_t> sizes = {10, 20, 30, 0, 25, 5};
  d.sizes = sizes;
  d.maxSize = 30;
  struct Step { std::int32_t next, bytes; };
  const Step expected[] = {{2, 30}, {4, 30}, {6, 30}};
  std::int32_t next = 0;
  for (const Step& s : expected) {
    std::int32_t bytes = -1;
    next = engine::NextBatch(d, next, d.maxSize, &bytes);
    EXPECT_EQ(next, s.next);
    EXPECT_EQ(bytes, s.bytes);
  }
  // Entries of size 0 join the batch at hand, also at its end.
  d.count = 3;
  sizes = {7, 0, 0};
  d.sizes = sizes;
  d.maxSize = 7;
  std::int32_t bytes = -1;
  // The 7 fills the limit at once, yet both trailing empty entries still join, so the batch ends
  // at the count 3.
  EXPECT_EQ(engine::NextBatch(d, 0, 7, &bytes), 3);
  EXPECT_EQ(bytes, 7);
}

TEST(ArchiveOpen, EmptyArchiveOpensWithAnEmptyDirectory) {
  RecordingCallback callback;
  engine::ArchiveExtractor extractor(&callback, "out\\");
  const auto image = ArchiveImage({});
  ASSERT_EQ(OpenImage(extractor, image), 0);
  EXPECT_EQ(extractor.directory()->count, 0);
  EXPECT_EQ(extractor.directory()->maxSize, 0);
  EXPECT_TRUE(extractor.directory()->names.empty());
  EXPECT_TRUE(extractor.hasOutputFolder());
  // The output folder is kept as given, trailing backslash included.
  EXPECT_EQ(extractor.outputFolder(), "out\\");
}

TEST(ArchiveOpen, NamesKeepDoubleByteCharactersAndEachNameHasItsOwnMap) {
  const std::vector<TestEntry> entries = {
      {"\x95\x5C/x", "1", 0},         // 0x95 0x5C is one character; the slash is a separator
      {"ab\x95", "2", 0},             // a lead byte in the last position marks only itself
      {"/c\\d", "3", 0},              // judged afresh: both separators stay single
      {"\x81\x40\x5C\x95/", "4", 0},  // 0x81 0x40, then a real backslash, then 0x95 0x2F
  };
  RecordingCallback callback;
  engine::ArchiveExtractor extractor(&callback, nullptr);
  const auto image = ArchiveImage(entries);
  ASSERT_EQ(OpenImage(extractor, image), 0);
  EXPECT_EQ(NamesOf(*extractor.directory()),
            (std::vector<std::string>{"\x95\x5C\\x", "ab\x95", "\\c\\d", "\x81\x40\x5C\x95/"}));
}

TEST(ArchiveOpen, OpeningAgainReplacesEverything) {
  RecordingCallback callback;
  engine::ArchiveExtractor extractor(&callback, nullptr);
  const auto first = ArchiveImage(SampleEntries());
  const auto second = ArchiveImage({{"only", "xyz", 7}});
  ASSERT_EQ(OpenImage(extractor, first), 0);
  ASSERT_EQ(OpenImage(extractor, second), 0);
  EXPECT_EQ(NamesOf(*extractor.directory()), std::vector<std::string>{"only"});
  int failure = 0;
  EXPECT_EQ(DecodeEntries(extractor, &failure), std::vector<std::string>{"xyz"});
  // A failed open leaves no directory of an earlier archive behind.
  const std::vector<std::uint8_t> junk(40, 'x');
  // Forty bytes of 'x' do not begin with the header's fixed bytes, so opening fails with -1.
  EXPECT_EQ(OpenImage(extractor, junk), -1);
  EXPECT_EQ(extractor.directory(), nullptr);
}

struct PasswordCase {
  const char* name;
  std::string password;
  std::uint32_t key;
  std::uint8_t check;
};

// Worked out by hand from the derivation rule (each byte signed, xor its position;
// accumulators start at the length modulo 256).
std::vector<PasswordCase> PasswordCases() {
  std::string longPassword;
  // Letters a to z repeated, so the length 300 does not fit in one byte.
  for (int i = 0; i < 300; ++i) longPassword += static_cast<char>('a' + i % 26);
  return {
      {"one letter", "a", 0xFFFFDC01u, 0x62},
      {"word", "secret", 0x24B24BA4u, 0x81},
      {"double-byte with 0x5C", "\x82\xA0\x95\x5C", 0xE3878AD6u, 0x1D},
      {"0xFF taken signed", "\xFF", 0xFFFFFFFDu, 0x00},  // unsigned would give 0xFFFF03FD
      {"300 bytes start at 44", longPassword, 0x0FC445B4u, 0x20},
  };
}

TEST(Password, KeyAndCheckByteDerivation) {
  for (const PasswordCase& c : PasswordCases()) {
    const engine::format::PasswordKey k = engine::format::DerivePasswordKey(c.password);
    EXPECT_EQ(k.key, c.key) << c.name;
    EXPECT_EQ(k.checkByte, c.check) << c.name;
  }
}

TEST(Password, ScrambledArchiveOpensWithTheRightPasswordFromAFile) {
  qhtest::ScratchFolder folder;
  for (const PasswordCase& c : PasswordCases()) {
    // A long entry makes the stream span several reads of the input.
    std::vector<TestEntry> entries = SampleEntries();
    std::string big;
    for (int i = 0; i < 150000; ++i) big += static_cast<char>(i * 31 % 251);
    entries.push_back({"big.bin", big, 1});
    // Flags 0x04 marks the image as scrambled and byte 7 carries the case's check byte, while the
    // stream is xor'ed with the case's key.
    const std::string path = folder.Write("p.qh1", ArchiveImage(entries, c.key, 0x04, c.check));
    RecordingCallback callback;
    callback.password = c.password;
    engine::ArchiveExtractor extractor(&callback, nullptr);
    ASSERT_EQ(extractor.Open(path), 0) << c.name;
    // Exactly one prompt is reported for the password, and a right answer adds no further report.
    ASSERT_EQ(callback.reports.size(), 1u);
    EXPECT_EQ(callback.reports[0].kind, 'P');
    EXPECT_EQ(callback.reports[0].code, 3023);
    EXPECT_EQ(callback.reports[0].text, "Please input password.");
    // The stream's first key byte is the key's most significant byte, the order in which
    // ArchiveImage scrambles.
    EXPECT_EQ(extractor.input()->key()[0], static_cast<std::uint8_t>(c.key >> 24));
    int failure = 0;
    const auto contents = DecodeEntries(extractor, &failure);
    EXPECT_EQ(failure, 0) << c.name;
    ASSERT_EQ(contents.size(), entries.size()) << c.name;
    EXPECT_EQ(contents.back(), big) << c.name;
  }
}

TEST(Password, FailuresAndTheUnflaggedArchive) {
  // The check byte 0x81 written into each image is the one derived for this key's password, so
  // only the answer "secret" matches it.
  const std::uint32_t key = 0x24B24BA4u;  // "secret"
  struct Case {
    const char* name;
    std::uint8_t flags;
    std::string answer;
    int result;
    std::vector<std::pair<char, std::int32_t>> reports;
  };
  const Case cases[] = {
      {"empty answer", 0x04, "", -1, {{'P', 3023}, {'I', 1024}}},
      {"wrong password", 0x04, "Secret", -1, {{'P', 3023}, {'I', 1025}}},
      {"right password", 0x04, "secret", 0, {{'P', 3023}}},
      {"flag clear: never asked, whatever byte 7 holds", 0xFB, "", 0, {}},
  };
  for (const Case& c : cases) {
    // Only the 0x04 bit decides scrambling; 0xFB sets every other bit and leaves the stream plain.
    const bool scrambled = (c.flags & 0x04) != 0;
    const auto image = ArchiveImage(SampleEntries(), scrambled ? key : 0, c.flags, 0x81);
    RecordingCallback callback;
    callback.password = c.answer;
    engine::ArchiveExtractor extractor(&callback, nullptr);
    // An empty or wrong answer fails the open with -1 and adds an 'I' report after the prompt,
    // whose code tells the two apart.
    EXPECT_EQ(OpenImage(extractor, image), c.result) << c.name;
    std::vector<std::pair<char, std::int32_t>> seen;
    for (const auto& r : callback.reports) seen.emplace_back(r.kind, r.code);
    EXPECT_EQ(seen, c.reports) << c.name;
  }
}

std::vector<std::uint8_t> WithTrailer(std::vector<std::uint8_t> bytes, std::uint32_t length) {
  PutBigEndian(bytes, length);
  return bytes;
}

TEST(SelfExtracting, HeaderIsFoundThroughTheTrailer) {
  qhtest::ScratchFolder folder;
  const auto archive = ArchiveImage(SampleEntries());
  // A 5000-byte program that starts with 'MZ' and is otherwise filled with 0x90.
  std::vector<std::uint8_t> program(5000, 0x90);
  program[0] = 'M';
  program[1] = 'Z';
  std::vector<std::uint8_t> file = program;
  file.insert(file.end(), archive.begin(), archive.end());
  // The trailer holds the archive's length, so the header lies that many bytes before the trailer.
  file = WithTrailer(file, static_cast<std::uint32_t>(archive.size()));
  const std::string path = folder.Write("sfx.exe", file);

  EXPECT_TRUE(engine::HasSelfExtractTrailer(path));
  RecordingCallback callback;
  engine::ArchiveExtractor extractor(&callback, nullptr);
  ASSERT_EQ(extractor.Open(path), 0);
  int failure = 0;
  EXPECT_EQ(DecodeEntries(extractor, &failure).back(), "the last entry");
  // TestDecodeFile reaches the same archive through the path and returns 0.
  EXPECT_EQ(engine::TestDecodeFile(path, nullptr), 0);

  // A plain archive, a program without an archive and a missing file all give false.
  EXPECT_FALSE(engine::HasSelfExtractTrailer(folder.Write("plain.qh1", archive)));
  EXPECT_FALSE(engine::HasSelfExtractTrailer(folder.Write("program.exe", program)));
  EXPECT_FALSE(engine::HasSelfExtractTrailer(folder.Path("missing.exe")));
}

TEST(SelfExtracting, TrailersThatPointAnywhereElseAreNoArchive) {
  const auto archive = ArchiveImage(SampleEntries());
  std::vector<std::uint8_t> program(100, 0x90);
  std::vector<std::uint8_t> body = program;
  body.insert(body.end(), archive.begin(), archive.end());
  const auto size = static_cast<std::uint32_t>(body.size());
  struct Case { const char* name; std::uint32_t length; };
  // Each length lands somewhere other than a header: before the file's start, 19 bytes before the
  // trailer (too short for the 20-byte header), at the trailer itself, or one byte into the
  // program padding before the header.
  const Case cases[] = {
      {"larger than the file", size + 1},
      {"the largest value", 0xFFFFFFFFu},
      {"header cut by the trailer", 19},
      {"zero", 0},
      {"not at a header", static_cast<std::uint32_t>(archive.size()) + 1},
  };
  for (const Case& c : cases) {
    const auto file = WithTrailer(body, c.length);
    RecordingCallback callback;
    engine::ArchiveExtractor extractor(&callback, nullptr);
    // Opening fails with -1 and exactly one report of code 2022, and TestDecodeMemory returns that
    // same code.
    EXPECT_EQ(OpenImage(extractor, file), -1) << c.name;
    ASSERT_EQ(callback.reports.size(), 1u) << c.name;
    EXPECT_EQ(callback.reports[0].code, 2022) << c.name;
    EXPECT_EQ(engine::TestDecodeMemory(file.data(), file.size(), nullptr), 2022) << c.name;
  }
  // Fewer than 20 bytes in all: 2021, even for what might be a program with a trailer.
  const std::vector<std::uint8_t> tiny = WithTrailer({'M', 'Z', 0, 0}, 4);
  // Four bytes plus the four-byte trailer make eight bytes, below the 20-byte header.
  EXPECT_EQ(engine::TestDecodeMemory(tiny.data(), tiny.size(), nullptr), 2021);
}

}  // namespace
