// Archives whose header, directory or stream contradict themselves: each is reported as
// damaged, never read or written outside a buffer.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "archive_builder.h"
#include "engine/allocation.h"
#include "engine/archive.h"
#include "engine/archive_check.h"
#include "engine/archive_walk.h"
#include "hostile_archives.h"

namespace {

using namespace enginetest;

// Builds an archive image from the header fields and a stream that LiteralStream writes from
// `decoded`, so the stream decodes back to exactly those bytes.
std::vector<std::uint8_t> Image(const HeaderFields& h, const std::vector<std::uint8_t>& decoded) {
  std::vector<std::uint8_t> image = Header(h);
  const auto stream = LiteralStream(decoded);
  image.insert(image.end(), stream.begin(), stream.end());
  return image;
}

// Joins the parts in the order given; the cases use it to spell out directory records field by
// field.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The four bytes PutBigEndian writes for `v`, which is how directory sizes and times appear in the
// decoded directory.
std::vector<std::uint8_t> Be(std::uint32_t v) {
  std::vector<std::uint8_t> out;
  PutBigEndian(out, v);
  return out;
}

// One contradictory archive and the code that both OpenMemory's single report and TestDecodeMemory
// must give; code 0 means the archive opens with no report at all.
struct HostileCase {
  const char* name;
  std::uint32_t total, directory, count;
  std::vector<std::uint8_t> decoded;  // directory block followed by the data
  std::int32_t code;
};

TEST(HostileInput, InconsistentHeadersAndDirectoriesAreDamaged) {
  const std::vector<std::uint8_t> abc = {'a', 'b', 'c'};
  const std::vector<std::uint8_t> abc0 = {'a', 'b', 'c', 0};
  // Worked sizes: in "sizes below the data size" the directory is 4 + 4 + 4 = 12 bytes, and a
  // total of 15 leaves 3 data bytes against the entry's 2. In the last case the directory is 4 + 4
  // + 3 = 11 bytes, the 'z' lying after the name's zero, and a total of 14 leaves 3 data bytes for
  // size 3. A count of 0xFFFFFFFF is accepted only when the archive is otherwise empty.
  const std::vector<HostileCase> cases = {
      {"total beyond the signed range", 0x80000000u, 13, 1, Bytes({Be(0), Be(0), abc0}), 2033},
      {"directory beyond the signed range", 0x80000000u, 0x80000000u, 0, {}, 2033},
      {"directory larger than the total", 10, 13, 1, Bytes({Be(0), Be(0), abc0}), 2033},
      {"too short for its entry count", 20, 20, 3, Bytes({Be(0), Be(0), abc0, abc0, abc0}), 2033},
      {"the largest entry count", 20, 20, 0x7FFFFFFFu, std::vector<std::uint8_t>(20, 1), 2033},
      {"name without its zero byte", 11, 11, 1, Bytes({Be(0), Be(0), abc}), 2033},
      {"second name missing", 23, 21, 2, Bytes({Be(1), Be(1), Be(0), Be(0), abc0, {'x'}}), 2033},
      {"negative entry size", 12, 12, 1, Bytes({Be(0x80000000u), Be(0), abc0}), 2033},
      {"sizes below the data size", 15, 12, 1, Bytes({Be(2), Be(0), abc0, {'x', 'y', 'z'}}), 2033},
      {"sizes above the data size", 14, 12, 1, Bytes({Be(3), Be(0), abc0, {'x', 'y'}}), 2033},
      {"no entries but data", 5, 0, 0xFFFFFFFFu, {'d', 'a', 't', 'a', '!'}, 2033},
      {"negative count, nothing else: empty", 0, 0, 0xFFFFFFFFu, {}, 0},
      {"extra bytes after the names are allowed", 14, 11, 1, Bytes({Be(3), Be(9), {'a', 0, 'z'}, {'x', 'y', 'z'}}),
       0},
  };
  for (const HostileCase& c : cases) {
    HeaderFields h;
    h.total = c.total;
    h.directory = c.directory;
    h.count = c.count;
    const auto image = Image(h, c.decoded);
    RecordingCallback callback;
    // Each case gets a fresh callback and extractor, so reports from one case never count toward
    // the next.
    engine::ArchiveExtractor extractor(&callback, nullptr);
    const int opened = extractor.OpenMemory(image.data(), image.size(), "x.qh1");
    // On success nothing may be reported. On failure Open returns -1, reports exactly once with
    // kind 'M' and the case's code, and keeps no directory.
    if (c.code == 0) {
      EXPECT_EQ(opened, 0) << c.name;
      EXPECT_TRUE(callback.reports.empty()) << c.name;
    } else {
      EXPECT_EQ(opened, -1) << c.name;
      ASSERT_EQ(callback.reports.size(), 1u) << c.name;
      EXPECT_EQ(callback.reports[0].kind, 'M') << c.name;
      EXPECT_EQ(callback.reports[0].code, c.code) << c.name;
      EXPECT_EQ(extractor.directory(), nullptr) << c.name;
    }
    // The test decode must agree with Open: the same damage code, or 0 for the accepted cases.
    EXPECT_EQ(engine::TestDecodeMemory(image.data(), image.size(), nullptr), c.code) << c.name;
  }
}

// The directory is written as literals and each case's tokens then supply the entry's six data
// bytes. Messages pairs 2031 with a code running over the area and 2032 with a reference to
// nothing.
TEST(HostileInput, DamagedDataBlocksAreReportedByTheTestDecode) {
  struct Case {
    const char* name;
    void (*data)(BitWriter&);
    std::int32_t code;
  };
  // "intact" is two literals plus a 4-byte match from the newest slot of context 'a', which the
  // second literal filled: 2 + 4 = 6 bytes. "past the end" asks for 2 + 5 = 7 bytes in a 6-byte
  // entry. "empty slot" repeats relative slot 1 of context 'b', which nothing has filled.
  const Case cases[] = {
      {"intact", [](BitWriter& w) { SimpleTables::Literals(w, "aa"); SimpleTables::NewMatch(w, 255, 4); }, 0},
      {"past the end", [](BitWriter& w) { SimpleTables::Literals(w, "aa"); SimpleTables::NewMatch(w, 255, 5); }, 2031},
      {"empty slot", [](BitWriter& w) { SimpleTables::Literals(w, "ab"); SimpleTables::RepeatMatch(w, 1); }, 2032},
      {"stream ends early: zero filler is a match on an empty slot",
       [](BitWriter& w) { SimpleTables::Literals(w, "ab"); }, 2032},
  };
  for (const Case& c : cases) {
    // One entry "e" of 6 bytes; directory: size 6, time 0, "e\0".
    const std::vector<std::uint8_t> directory = Bytes({Be(6), Be(0), {'e', 0}});
    // Directory of 4 + 4 + 2 = 10 bytes; the total adds the entry's 6 data bytes.
    HeaderFields h;
    h.directory = static_cast<std::uint32_t>(directory.size());
    h.total = h.directory + 6;
    h.count = 1;
    BitWriter w;
    SimpleTables::Header(w);
    for (std::uint8_t b : directory) SimpleTables::Literal(w, b);
    c.data(w);
    std::vector<std::uint8_t> image = Header(h);
    image.insert(image.end(), w.bytes().begin(), w.bytes().end());
    EXPECT_EQ(engine::TestDecodeMemory(image.data(), image.size(), nullptr), c.code) << c.name;
  }
}

// Archives built to be expensive end with their message, within the memory they really
// hold. The allocation limit stands in for a machine with little memory: a case that
// ends with 2032 under it did not try to take what its header promised.
TEST(HostileInput, ExpensiveArchivesCostWhatTheyHold) {
  constexpr std::size_t kMegabyte = std::size_t{1} << 20;
  struct Case {
    const char* name;
    std::vector<std::uint8_t> image;
    std::size_t limit;         // on each allocation an archive's numbers decide
    std::int32_t openCode;     // the message Open reports (0: it opens)
    std::int32_t testCode;     // the result of the test decode of every block
  };
  namespace hostile = enginetest::hostile;
  // A 10-byte directory whose one entry claims 3 bytes while only one data byte, 'x', follows it.
  const std::vector<std::uint8_t> inconsistent = Image({0, 0, 11, 10, 1}, Bytes({Be(3), Be(0), {'a', 0}, {'x'}}));
  // ManyEmptyEntries(50000000) is a true directory of 50000000 x 9 = 450000000 bytes, beyond the
  // 64 MB limit, so it fails with 2026. A million entries need 9000000 bytes and fit. HugeEntry
  // opens, because its directory is small. Its data then fails in the test decode: with 2032
  // (filler) when memory is unlimited, or with 2026 when the limit forbids the 2 GB buffer.
  const Case cases[] = {
      {"header promising a 2 GB directory", hostile::HugeDirectoryPromise(0x7FFFFFFF), 64 * kMegabyte, 2032, 2032},
      {"a true 450 MB directory beyond the memory", hostile::ManyEmptyEntries(50000000), 64 * kMegabyte, 2026, 2026},
      {"a million entries within it", hostile::ManyEmptyEntries(1000000), 64 * kMegabyte, 0, 0},
      {"an entry promising 2 GB", hostile::HugeEntry(0x7FFFFFF0), SIZE_MAX, 0, 2032},
      {"the same beyond the memory", hostile::HugeEntry(0x7FFFFFF0), 64 * kMegabyte, 0, 2026},
      {"a directory whose sizes do not add up", inconsistent, 64 * kMegabyte, 2033, 2033},
  };
  for (const Case& c : cases) {
    // The limit lasts for one case only; it is lifted before the next case builds its own.
    const engine::ScopedAllocationLimit limit(c.limit);
    RecordingCallback callback;
    engine::ArchiveExtractor extractor(&callback, nullptr);
    const int opened = extractor.OpenMemory(c.image.data(), c.image.size(), "hostile.qh1");
    if (c.openCode == 0) {
      ASSERT_EQ(opened, 0) << c.name;
      EXPECT_TRUE(callback.reports.empty()) << c.name;
    } else {
      EXPECT_EQ(opened, -1) << c.name;
      ASSERT_EQ(callback.reports.size(), 1u) << c.name;
      EXPECT_EQ(callback.reports[0].code, c.openCode) << c.name;
    }
    EXPECT_EQ(engine::TestDecodeMemory(c.image.data(), c.image.size(), nullptr), c.testCode) << c.name;
  }
}

// The directory's own tables fail softly too: its name table, and the walk's buffer.
TEST(HostileInput, AllocationFailuresAreReportedAsNoMemory) {
  // Three entries named "a", "b" and "c", each with empty content and time 0.
  std::vector<std::uint8_t> block = DirectoryBlock({{"a", "", 0}, {"b", "", 0}, {"c", "", 0}});
  {
    const engine::ScopedAllocationLimit limit(15);  // the name table needs 4 x (3 + 1) bytes
    std::int32_t failure = 0;
    // Parse returns nullptr and reports 2026 through `failure`, rather than failing some other
    // way.
    EXPECT_EQ(engine::Directory::Parse(block.data(), block.size(), 3, 0, nullptr, &failure), nullptr);
    EXPECT_EQ(failure, 2026);
  }
  // Without a limit the same block parses, which shows the earlier failure came from the limit
  // alone.
  std::int32_t failure = 0;
  const auto directory = engine::Directory::Parse(block.data(), block.size(), 3, 0, nullptr, &failure);
  ASSERT_NE(directory, nullptr);
  EXPECT_EQ(failure, 0);
  EXPECT_EQ(directory->name(2), "c");

  const auto image = ArchiveImage({{"big", std::string(100, 'x'), 0}});
  RecordingCallback callback;
  engine::ArchiveExtractor extractor(&callback, nullptr);
  ASSERT_EQ(extractor.OpenMemory(image.data(), image.size(), "x.qh1"), 0);
  // The sink accepts every entry; only the walk's own allocation can fail.
  class Sink : public engine::WalkSink {
   public:
    std::int32_t Entry(std::int32_t, const std::uint8_t*, std::int32_t) override { return 0; }
  } sink;
  // A 99-byte limit is one byte short of the 100-byte entry, so the walk ends kFailed with the
  // memory code.
  const engine::ScopedAllocationLimit limit(99);
  const engine::WalkResult walked = engine::WalkArchive(extractor, sink, 0);
  EXPECT_EQ(walked.status, engine::WalkStatus::kFailed);
  EXPECT_EQ(walked.failureCode, 2026);
}

// Random damage anywhere after the header (and in the header's flag bytes): whatever
// happens, the result is one of the reported outcomes. Sanitizer builds check the rest.
TEST(HostileInput, RandomDamageNeverEscapesTheBuffers) {
  std::vector<TestEntry> entries;
  // Eight entries with nested names, 40 to 131 bytes of one repeated letter, and times 0 to 7.
  for (int i = 0; i < 8; ++i) entries.push_back({"f" + std::to_string(i) + "/n", std::string(40 + i * 13, 'a' + i), i});
  const auto original = ArchiveImage(entries);
  // A fixed seed makes every round repeatable, so a failing round number can be replayed.
  std::mt19937 random(4242);
  // 1024 is the code reported when no password was input. Damage to the flag bytes can make the
  // image ask for one, and no password is given here.
  const std::set<std::int32_t> allowed = {0, 1024, 2031, 2032, 2033};
  for (int round = 0; round < 1500; ++round) {
    auto image = original;
    // One to six bit flips, cycling with the round.
    const int hits = 1 + round % 6;
    for (int i = 0; i < hits; ++i) {
      // Offsets start at 6, so bytes 0 to 5 stay intact. Bytes 8 to 19 hold the header's sizes and
      // are skipped.
      const std::size_t at = std::uniform_int_distribution<std::size_t>(6, image.size() - 1)(random);
      if (at >= 8 && at < 20) continue;  // sizes in the header: covered by the table above
      image[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    // Every tenth round also truncates the image to between 20 bytes and its full size.
    if (round % 10 == 0) image.resize(std::uniform_int_distribution<std::size_t>(20, image.size())(random));
    const std::int32_t result = engine::TestDecodeMemory(image.data(), image.size(), nullptr);
    ASSERT_TRUE(allowed.count(result)) << "round " << round << " result " << result;
  }
}

}  // namespace
