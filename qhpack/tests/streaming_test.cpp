// Packing through an entry source: levels, threads, tokens through the temporary file,
// and entries that cannot be read when their turn comes. Every archive is read back
// through the engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine_decode.h"
#include "pack_internal.h"
#include "qhpack/writer.h"

namespace qhpack {
namespace {

std::vector<std::uint8_t> WordText(std::mt19937& rng, std::size_t n) {
  static const char* words[] = {"the ", "archive ", "block ", "history ", "slot ", "match ", "length ",
                                "code ", "table ", "\n", "of ", "a ", "is ", "and ", "qh1 ", "data "};
  std::string s;
  while (s.size() < n) s += words[rng() % 16];
  s.resize(n);
  return {s.begin(), s.end()};
}

// Entries that make many blocks of several sizes: groups of small blocks, blocks of one
// large entry, empty entries, text and noise.
std::vector<Entry> ManyBlocks() {
  std::mt19937 rng(77);
  std::vector<Entry> entries;
  for (int i = 0; i < 80; ++i) {
    const std::size_t size = i % 17 == 0 ? 150000 : (i % 5 == 0 ? 0 : rng() % 30000);
    Entry e;
    e.name = "dir" + std::to_string(i % 4) + "\\file" + std::to_string(i);
    e.time = 1000000 + i;
    // Noise of a small alphabet: many candidates of short runs, the search's worst case.
    if (i % 3 == 0 && size < 30000) {
      e.data.resize(size);
      for (auto& b : e.data) b = static_cast<std::uint8_t>(rng() % 7);
    } else {
      e.data = WordText(rng, size);
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<EntryInfo> InfosOf(const std::vector<Entry>& entries) {
  std::vector<EntryInfo> infos;
  for (const Entry& e : entries) infos.push_back(EntryInfo{e.name, e.data.size(), e.time});
  return infos;
}

// Reads from memory; the entries in `failing` cannot be read (each time, or only the
// first time when `once`). Records the progress it is shown.
class TestSource : public EntrySource {
 public:
  TestSource(const std::vector<Entry>& entries, std::set<std::size_t> failing, bool once)
      : entries_(entries), failing_(std::move(failing)), once_(once) {}
  bool Read(std::size_t index, std::uint8_t* buffer, std::size_t size) override {
    ++reads;
    if (failing_.count(index)) {
      if (once_) failing_.erase(index);
      return false;
    }
    EXPECT_EQ(size, entries_[index].data.size());
    std::copy(entries_[index].data.begin(), entries_[index].data.end(), buffer);
    return true;
  }
  void Progress(std::size_t, std::uint64_t done, std::uint64_t total) override {
    EXPECT_LE(done, total);
    progress.push_back(done);
  }
  std::size_t reads = 0;
  std::vector<std::uint64_t> progress;

 private:
  const std::vector<Entry>& entries_;
  std::set<std::size_t> failing_;
  bool once_;
};

class VectorSink : public ByteSink {
 public:
  bool Write(const std::uint8_t* data, std::size_t size) override {
    if (failAfter >= 0 && bytes.size() + size > static_cast<std::size_t>(failAfter)) return false;
    bytes.insert(bytes.end(), data, data + size);
    return true;
  }
  std::vector<std::uint8_t> bytes;
  long failAfter = -1;
};

// A spill file from the C library, counted.
struct CountedSpill {
  int created = 0, removed = 0;
  bool refuse = false;
  SpillFile spill() {
    SpillFile s;
    s.create = [this]() -> std::FILE* {
      if (refuse) return nullptr;
      ++created;
      return std::tmpfile();
    };
    s.remove = [this] { ++removed; };
    return s;
  }
};

std::vector<std::uint8_t> Packed(const std::vector<Entry>& entries, int level, int threads) {
  Options options;
  options.level = level;
  options.threads = threads;
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(WriteArchive(entries, options, out, &error)) << error;
  return out;
}

TEST(Levels, EveryLevelRoundTripsAndTheSameBytesComeWithAnyNumberOfThreads) {
  const std::vector<Entry> entries = ManyBlocks();
  std::vector<std::size_t> sizes;
  for (int level = 1; level <= 9; ++level) {
    const std::vector<std::uint8_t> one = Packed(entries, level, 1);
    for (int threads : {2, 3}) EXPECT_EQ(Packed(entries, level, threads), one) << "level " << level << ", " << threads;
    std::vector<Entry> decoded;
    ASSERT_EQ(DecodeWithEngine(one, "", decoded), "") << "level " << level;
    ASSERT_EQ(decoded.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
      ASSERT_TRUE(decoded[i].data == entries[i].data && decoded[i].name == entries[i].name) << level << " " << i;
    sizes.push_back(one.size());
  }
  // Greedy choices make no level smaller than another for certain, but searching every
  // slot against two of them is a wide margin on text.
  EXPECT_LT(sizes[8], sizes[0] - sizes[0] / 50) << "level 9 searches every slot, level 1 two of them";
}

TEST(Levels, OutOfRangeLevelsAreClampedAndTheDefaultIsSix) {
  std::mt19937 rng(5);
  const std::vector<Entry> entries = {{"t", WordText(rng, 50000), 0}};
  EXPECT_EQ(Packed(entries, 0, 1), Packed(entries, 1, 1));
  EXPECT_EQ(Packed(entries, 42, 1), Packed(entries, 9, 1));
  std::vector<std::uint8_t> standard;
  ASSERT_TRUE(WriteArchive(entries, Options{}, standard, nullptr));
  EXPECT_EQ(standard, Packed(entries, 6, 1));
}

TEST(Streaming, TokensThroughTheTemporaryFileGiveTheSameBytes) {
  const std::vector<Entry> entries = ManyBlocks();
  const std::vector<EntryInfo> infos = InfosOf(entries);
  for (std::size_t memory : {std::size_t{0}, std::size_t{100000}}) {
    CountedSpill counted;
    const SpillFile spill = counted.spill();
    {
      TestSource source(entries, {}, false);
      VectorSink sink;
      std::vector<std::size_t> kept;
      std::string error;
      ASSERT_TRUE(PackEntriesWithTokenMemory(infos, source, Options{}, sink, &spill, memory, &kept, &error)) << error;
      EXPECT_EQ(sink.bytes, Packed(entries, kDefaultLevel, 0)) << memory;
      EXPECT_EQ(kept.size(), entries.size());
    }
    EXPECT_EQ(counted.created, 1) << memory;
    EXPECT_EQ(counted.removed, 1) << "the spill is removed once the call is over";
  }
}

TEST(Streaming, FailuresAreReportedNotAborted) {
  const std::vector<Entry> entries = ManyBlocks();
  const std::vector<EntryInfo> infos = InfosOf(entries);
  {
    CountedSpill counted;
    counted.refuse = true;
    const SpillFile spill = counted.spill();
    TestSource source(entries, {}, false);
    VectorSink sink;
    std::string error;
    EXPECT_FALSE(PackEntriesWithTokenMemory(infos, source, Options{}, sink, &spill, 0, nullptr, &error));
    EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
  }
  {
    TestSource source(entries, {}, false);
    VectorSink sink;
    sink.failAfter = 1000;
    std::string error;
    EXPECT_FALSE(PackEntries(infos, source, Options{}, sink, nullptr, nullptr, &error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
  }
  {
    std::set<std::size_t> all;
    for (std::size_t i = 0; i < entries.size(); ++i) all.insert(i);
    TestSource source(entries, all, false);
    VectorSink sink;
    std::string error;
    EXPECT_FALSE(PackEntries(infos, source, Options{}, sink, nullptr, nullptr, &error));
    EXPECT_EQ(error, "no entry could be read");
  }
}

// An entry that cannot be read is left out, and the archive is exactly the one made
// without it: the cut of the blocks and the directory follow the entries that remain.
TEST(Streaming, AnUnreadableEntryIsLeftOutAsIfItHadNeverBeenListed) {
  const std::vector<Entry> entries = ManyBlocks();
  const std::vector<EntryInfo> infos = InfosOf(entries);
  struct Case {
    const char* what;
    std::set<std::size_t> failing;
    bool once;
  };
  const Case cases[] = {
      {"the first entry", {0}, false},
      {"the largest entry (the block limit changes)", {17}, false},
      {"entries in the middle and the last", {40, 41, 79}, false},
      {"an empty entry", {5}, false},
      {"a read that fails once is not tried again", {60}, true},
  };
  for (const Case& c : cases) {
    for (int threads : {1, 2}) {
      std::vector<Entry> remaining;
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (!c.failing.count(i)) remaining.push_back(entries[i]);
      TestSource source(entries, c.failing, c.once);
      VectorSink sink;
      std::vector<std::size_t> kept;
      std::string error;
      Options options;
      options.threads = threads;
      ASSERT_TRUE(PackEntries(infos, source, options, sink, nullptr, &kept, &error)) << c.what << ": " << error;
      EXPECT_EQ(sink.bytes, Packed(remaining, kDefaultLevel, 1)) << c.what << ", threads " << threads;
      EXPECT_EQ(kept.size(), remaining.size()) << c.what;
      for (std::size_t i : kept) EXPECT_EQ(c.failing.count(i), 0u) << c.what;
    }
  }
}

TEST(Streaming, ProgressCountsReadBytesUpToTheTotal) {
  const std::vector<Entry> entries = ManyBlocks();
  TestSource source(entries, {}, false);
  VectorSink sink;
  ASSERT_TRUE(PackEntries(InfosOf(entries), source, Options{}, sink, nullptr, nullptr, nullptr));
  ASSERT_EQ(source.progress.size(), entries.size());
  EXPECT_EQ(source.progress.front(), 0u);
  for (std::size_t i = 1; i < source.progress.size(); ++i)
    EXPECT_EQ(source.progress[i], source.progress[i - 1] + entries[i - 1].data.size()) << i;
  EXPECT_EQ(source.reads, entries.size()) << "each entry is read once";
}

}  // namespace
}  // namespace qhpack
