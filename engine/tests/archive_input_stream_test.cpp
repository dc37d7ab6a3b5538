/*
 * Checks ArchiveInputStream over memory and over a missing file. Read unscrambles stream bytes
 * with a four-byte key by their position counted from StartStream, and the result does not depend
 * on how many bytes each call asks for. ReadRaw returns bytes as stored, and without a key Read
 * passes bytes unchanged. SeekTo rejects offsets past the end or below zero, and an unopened
 * stream reports size -1 and reads nothing.
 */
#include <gtest/gtest.h>

#include "engine/archive_input_stream.h"

namespace {

// The stream byte at position k (from the first byte after the header) is xor'ed with
// key byte k mod 4, the key's most significant byte first, whatever the read sizes.
TEST(ArchiveInputStream, UnscramblesByStreamPositionInAnyReadSizes) {
  // Twenty header bytes stand before eleven stream bytes 0x00, 0x10 ... 0xA0; the header is read
  // raw, so the key applies only from the 21st byte on.
  std::vector<std::uint8_t> image(20, 'h');
  for (int i = 0; i < 11; ++i) image.push_back(static_cast<std::uint8_t>(0x10 * i));
  const std::uint8_t expected[11] = {0x00 ^ 0xA1, 0x10 ^ 0xB2, 0x20 ^ 0xC3, 0x30 ^ 0xD4, 0x40 ^ 0xA1, 0x50 ^ 0xB2,
                                     0x60 ^ 0xC3, 0x70 ^ 0xD4, 0x80 ^ 0xA1, 0x90 ^ 0xB2, 0xA0 ^ 0xC3};
  // Step 4 matches the key's length, 3 and 5 cross its boundary inside a call, and 512 takes
  // everything at once; each must give the same table.
  for (std::int32_t step : {1, 3, 4, 5, 512}) {
    engine::ArchiveInputStream input(image.data(), image.size());
    std::uint8_t header[20];
    ASSERT_EQ(input.ReadRaw(header, 20), 20u);
    input.StartStream();
    input.SetKey(0xA1B2C3D4u);
    std::vector<std::uint8_t> got;
    std::uint8_t buffer[512];
    int n;
    while ((n = input.Read(buffer, &step)) > 0) got.insert(got.end(), buffer, buffer + n);
    EXPECT_EQ(got, std::vector<std::uint8_t>(expected, expected + 11)) << step;
    EXPECT_EQ(input.Read(buffer, &step), 0);
  }
}

TEST(ArchiveInputStream, WithoutKeyBytesPassUnchangedAndRawReadsAreNeverUnscrambled) {
  const std::vector<std::uint8_t> image = {1, 2, 3, 4, 5, 6};
  engine::ArchiveInputStream input(image.data(), image.size());
  EXPECT_EQ(input.Size(), 6);
  const std::int32_t three = 3;
  std::uint8_t buffer[3];
  ASSERT_EQ(input.Read(buffer, &three), 3);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 3), (std::vector<std::uint8_t>{1, 2, 3}));
  input.SetKey(0xFFFFFFFFu);
  ASSERT_TRUE(input.SeekTo(4));
  // Only bytes 4 and 5 remain, so two come back, and byte 5 is returned as stored although a key
  // is set.
  ASSERT_EQ(input.ReadRaw(buffer, 3), 2u);
  EXPECT_EQ(buffer[0], 5);
  EXPECT_FALSE(input.SeekTo(7));
  EXPECT_FALSE(input.SeekTo(-1));
}

TEST(ArchiveInputStream, MissingFileIsNotOpen) {
  engine::ArchiveInputStream input(std::string("no such folder/no such file.qh1"));
  EXPECT_FALSE(input.isOpen());
  EXPECT_EQ(input.Size(), -1);
  const std::int32_t count = 4;
  std::uint8_t buffer[4] = {9, 9, 9, 9};
  EXPECT_EQ(input.Read(buffer, &count), 0);
  EXPECT_EQ(buffer[0], 9);
}

}  // namespace
