// Archives built to be expensive: small files whose header or tokens promise gigabytes.
// Used by the engine's tests (with smaller numbers where the cost is real) and written
// to files by engine_hostile_archives for the benchmark's figures.
#pragma once

#include <cstdint>
#include <vector>

#include "archive_builder.h"
#include "engine/format.h"

namespace enginetest::hostile {

// 257 literal zero bytes. Every token after them stands in context 0, whose ring of 256
// slots is then full; so zero bits -- the filler after the end of the stream -- decode as
// symbol 0 with length 0: an endless run of valid 2-byte matches from the oldest slot.
inline void ZeroRunThatFillerContinues(BitWriter& w) {
  for (int i = 0; i < 257; ++i) SimpleTables::Literal(w, 0);
}

inline std::vector<std::uint8_t> WithHeader(std::uint32_t total, std::uint32_t directory, std::uint32_t count,
                                            const BitWriter& w) {
  HeaderFields h;
  h.total = total;
  h.directory = directory;
  h.count = count;
  std::vector<std::uint8_t> image = Header(h);
  image.insert(image.end(), w.bytes().begin(), w.bytes().end());
  return image;
}

// A header that promises a directory of `directorySize` bytes for one entry; the stream
// ends after 257 bytes of it, and the filler would go on decoding to the promised size.
inline std::vector<std::uint8_t> HugeDirectoryPromise(std::uint32_t directorySize) {
  BitWriter w;
  SimpleTables::Header(w);
  ZeroRunThatFillerContinues(w);
  return WithHeader(directorySize, directorySize, 1, w);
}

// A true directory of `count` empty entries with empty names -- 9 zero bytes each --
// made of two literals and one long match.
inline std::vector<std::uint8_t> ManyEmptyEntries(std::uint32_t count) {
  const std::uint32_t size = count * static_cast<std::uint32_t>(engine::format::kDirectoryMinBytesPerEntry);
  BitWriter w;
  SimpleTables::Header(w);
  SimpleTables::Literal(w, 0);
  SimpleTables::Literal(w, 0);          // recorded in context 0, slot 0
  SimpleTables::NewMatch(w, 255, size - 2);  // the newest slot of context 0: a run of zeros
  return WithHeader(size, size, count, w);
}

// One entry of `size` bytes whose data stream ends after 257 bytes; the filler would go
// on decoding to the promised size.
inline std::vector<std::uint8_t> HugeEntry(std::uint32_t size) {
  std::vector<std::uint8_t> directory;
  PutBigEndian(directory, size);
  PutBigEndian(directory, 0);
  directory.push_back('e');
  directory.push_back(0);
  BitWriter w;
  SimpleTables::Header(w);
  for (std::uint8_t b : directory) SimpleTables::Literal(w, b);
  ZeroRunThatFillerContinues(w);
  const auto directorySize = static_cast<std::uint32_t>(directory.size());
  return WithHeader(directorySize + size, directorySize, 1, w);
}

}  // namespace enginetest::hostile
