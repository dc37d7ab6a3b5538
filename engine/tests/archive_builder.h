// Hand-made archive images: a header, the simple code tables and every decoded byte
// (directory block, then the entries' contents) sent as a literal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive.h"
#include "engine/extract_callback.h"
#include "testing/recording_callback.h"
#include "test_support.h"

namespace enginetest {

struct TestEntry {
  std::string name;
  std::string data;
  std::int32_t time;
};

inline void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

inline std::vector<std::uint8_t> DirectoryBlock(const std::vector<TestEntry>& entries) {
  std::vector<std::uint8_t> block;
  for (const TestEntry& e : entries) PutBigEndian(block, static_cast<std::uint32_t>(e.data.size()));
  for (const TestEntry& e : entries) PutBigEndian(block, static_cast<std::uint32_t>(e.time));
  for (const TestEntry& e : entries) {
    block.insert(block.end(), e.name.begin(), e.name.end());
    block.push_back(0);
  }
  return block;
}

struct HeaderFields {
  std::uint8_t flags = 0;
  std::uint8_t check = 0;
  std::uint32_t total = 0;
  std::uint32_t directory = 0;
  std::uint32_t count = 0;
};

inline std::vector<std::uint8_t> Header(const HeaderFields& h) {
  std::vector<std::uint8_t> out = {'q', 'h', '0', '1', '0', '6', h.flags, h.check};
  PutBigEndian(out, h.total);
  PutBigEndian(out, h.directory);
  PutBigEndian(out, h.count);
  return out;
}

// The compressed stream that sends `decoded` as literals.
inline std::vector<std::uint8_t> LiteralStream(const std::vector<std::uint8_t>& decoded) {
  BitWriter w;
  SimpleTables::Header(w);
  for (std::uint8_t b : decoded) SimpleTables::Literal(w, b);
  return w.bytes();
}

// A whole archive image; `key` scrambles the stream (byte k with key byte k mod 4, the
// most significant byte of the key first).
inline std::vector<std::uint8_t> ArchiveImage(const std::vector<TestEntry>& entries, std::uint32_t key = 0,
                                              std::uint8_t flags = 0, std::uint8_t check = 0) {
  std::vector<std::uint8_t> decoded = DirectoryBlock(entries);
  const std::uint32_t directorySize = static_cast<std::uint32_t>(decoded.size());
  for (const TestEntry& e : entries) decoded.insert(decoded.end(), e.data.begin(), e.data.end());
  HeaderFields h;
  h.flags = flags;
  h.check = check;
  h.total = static_cast<std::uint32_t>(decoded.size());
  h.directory = directorySize;
  h.count = static_cast<std::uint32_t>(entries.size());
  std::vector<std::uint8_t> image = Header(h);
  std::vector<std::uint8_t> stream = LiteralStream(decoded);
  for (std::size_t k = 0; k < stream.size(); ++k) stream[k] ^= static_cast<std::uint8_t>(key >> (24 - 8 * (k % 4)));
  image.insert(image.end(), stream.begin(), stream.end());
  return image;
}

// A directory's names and values as plain lists, for comparisons.
inline std::vector<std::string> NamesOf(const engine::Directory& d) {
  std::vector<std::string> names;
  for (std::int32_t i = 0; i < d.count; ++i) names.emplace_back(d.name(i));
  return names;
}
inline std::vector<std::int32_t> ValuesOf(std::span<const std::int32_t> values) {
  return {values.begin(), values.end()};
}

using qhtest::RecordingCallback;

}  // namespace enginetest
