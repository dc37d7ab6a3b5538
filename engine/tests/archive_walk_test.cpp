// The walk over an archive's data blocks: entries in order with their bytes, progress
// before every chunk, and a stop or a failure ending it at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_builder.h"
#include "engine/archive.h"
#include "engine/archive_walk.h"

namespace {

using namespace enginetest;

// Records what the walk hands out; stops at the progress call or entry asked for.
class RecordingSink : public engine::WalkSink {
 public:
  std::int32_t Progress(std::int64_t done, std::int64_t total) override {
    progress.push_back(done);
    totals.push_back(total);
    return static_cast<int>(progress.size()) == stopAtProgress ? 1 : 0;
  }
  std::int32_t Entry(std::int32_t index, const std::uint8_t* data, std::int32_t size) override {
    indices.push_back(index);
    contents.emplace_back(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    return index == stopAtEntry ? 1 : 0;
  }
  int stopAtProgress = -1;
  std::int32_t stopAtEntry = -1;
  std::vector<std::int64_t> progress, totals;
  std::vector<std::int32_t> indices;
  std::vector<std::string> contents;
};

// Blocks (largest entry 10): "0123456789" | "abcd" "" "efg" "" | "hijkl" -- the empty
// entries join the block at hand.
std::vector<TestEntry> Entries() {
  return {{"a", "0123456789", 1}, {"b", "abcd", 2}, {"c", "", 3}, {"d", "efg", 4}, {"e", "", 5}, {"f", "hijkl", 6}};
}

TEST(ArchiveWalk, HandsOutEveryEntryWithProgressBeforeEachChunk) {
  const auto image = ArchiveImage(Entries());
  struct Case {
    std::int32_t step;
    std::vector<std::int64_t> progress;
  };
  const Case cases[] = {
      {0, {0, 10, 17}},                        // one chunk per block
      {4, {0, 4, 8, 10, 14, 17, 21}},          // blocks of 10, 7 and 5 bytes
      {1000, {0, 10, 17}},
      {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
  };
  for (const Case& c : cases) {
    RecordingCallback callback;
    engine::ArchiveExtractor extractor(&callback, nullptr);
    ASSERT_EQ(extractor.OpenMemory(image.data(), image.size(), "walk.qh1"), 0);
    RecordingSink sink;
    const engine::WalkResult result = engine::WalkArchive(extractor, sink, c.step);
    EXPECT_EQ(result.status, engine::WalkStatus::kDone) << c.step;
    EXPECT_EQ(result.failureCode, 0) << c.step;
    EXPECT_EQ(sink.indices, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5})) << c.step;
    EXPECT_EQ(sink.contents, (std::vector<std::string>{"0123456789", "abcd", "", "efg", "", "hijkl"})) << c.step;
    EXPECT_EQ(sink.progress, c.progress) << c.step;
    for (std::int64_t total : sink.totals) EXPECT_EQ(total, 22) << c.step;
  }
}

TEST(ArchiveWalk, StopsWhenTheSinkAsks) {
  const auto image = ArchiveImage(Entries());
  {
    RecordingCallback callback;
    engine::ArchiveExtractor extractor(&callback, nullptr);
    ASSERT_EQ(extractor.OpenMemory(image.data(), image.size(), "walk.qh1"), 0);
    RecordingSink sink;
    sink.stopAtProgress = 2;  // before the second block: only the first block's entry came
    const engine::WalkResult result = engine::WalkArchive(extractor, sink, 0);
    EXPECT_EQ(result.status, engine::WalkStatus::kStopped);
    EXPECT_EQ(sink.indices, std::vector<std::int32_t>{0});
  }
  {
    RecordingCallback callback;
    engine::ArchiveExtractor extractor(&callback, nullptr);
    ASSERT_EQ(extractor.OpenMemory(image.data(), image.size(), "walk.qh1"), 0);
    RecordingSink sink;
    sink.stopAtEntry = 2;  // inside a block: the entries after it are not handed out
    const engine::WalkResult result = engine::WalkArchive(extractor, sink, 0);
    EXPECT_EQ(result.status, engine::WalkStatus::kStopped);
    EXPECT_EQ(sink.indices, (std::vector<std::int32_t>{0, 1, 2}));
  }
}

TEST(ArchiveWalk, ADamagedBlockFailsWithItsCodeAndHandsOutNothingOfIt) {
  // One entry of 6 bytes whose stream ends after two literals: the zero filler decodes
  // as a match on an empty slot.
  std::vector<std::uint8_t> directory;
  PutBigEndian(directory, 6);
  PutBigEndian(directory, 0);
  directory.push_back('e');
  directory.push_back(0);
  HeaderFields h;
  h.directory = static_cast<std::uint32_t>(directory.size());
  h.total = h.directory + 6;
  h.count = 1;
  BitWriter w;
  SimpleTables::Header(w);
  for (std::uint8_t b : directory) SimpleTables::Literal(w, b);
  SimpleTables::Literals(w, "ab");
  std::vector<std::uint8_t> image = Header(h);
  image.insert(image.end(), w.bytes().begin(), w.bytes().end());

  RecordingCallback callback;
  engine::ArchiveExtractor extractor(&callback, nullptr);
  ASSERT_EQ(extractor.OpenMemory(image.data(), image.size(), "walk.qh1"), 0);
  RecordingSink sink;
  const engine::WalkResult result = engine::WalkArchive(extractor, sink, 2);
  EXPECT_EQ(result.status, engine::WalkStatus::kFailed);
  EXPECT_EQ(result.failureCode, 2032);
  EXPECT_TRUE(sink.indices.empty());
  EXPECT_TRUE(callback.reports.empty());  // the caller reports
}

}  // namespace
