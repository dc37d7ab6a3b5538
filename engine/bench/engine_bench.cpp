// Decoder throughput on a synthetic token stream, and the cost of many small blocks.
// Prints figures; checks nothing about time.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/block_decoder.h"

namespace {

class Bits {
 public:
  // Appends the low `count` bits of value, most significant first; a zero byte is added at each
  // byte boundary, so the last byte is padded with zero bits.
  void Put(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      if (used_ % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1u) bytes.back() |= static_cast<std::uint8_t>(0x80u >> (used_ % 8));
      ++used_;
    }
  }
  std::vector<std::uint8_t> bytes;

 private:
  // Bits written so far; used_ % 8 is the next bit's position inside bytes.back().
  std::size_t used_ = 0;
};

class Memory : public engine::InputStream {
 public:
  explicit Memory(const std::vector<std::uint8_t>& b) : bytes_(b) {}
  // Hands out at most *count bytes from the current position, and 0 once the vector is used up.
  int Read(std::uint8_t* buffer, const std::int32_t* count) override {
    const std::size_t n = std::min(bytes_.size() - position_, static_cast<std::size_t>(*count));
    if (n == 0) return 0;
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
  }

 private:
  // Held by reference: the vector must outlive the stream.
  const std::vector<std::uint8_t>& bytes_;
  std::size_t position_ = 0;
};

// Tables: slots 0 ... 511 10-bit codes (their number), literals "1" + byte, lengths 7 bits.
void Tables(Bits& w) {
  // One 5-bit weight per symbol: 512 symbols, then 256, then 128.
  for (int s = 0; s < 512; ++s) w.Put(10, 5);
  for (int s = 0; s < 256; ++s) w.Put(9, 5);
  for (int s = 0; s < 128; ++s) w.Put(7, 5);
}

// Text-like data: literals from a small alphabet and matches on the newest record of the
// context, with a plain model of the history to keep every token valid.
std::vector<std::uint8_t> MakeStream(std::int32_t blockSize, int blocks, std::uint32_t seed) {
  Bits w;
  Tables(w);
  std::mt19937 random(seed);
  for (int b = 0; b < blocks; ++b) {
    std::vector<std::uint8_t> out;
    // Per context byte, the (begin, length) of recorded tokens, oldest first and at most 256,
    // which keeps every slot the stream names filled.
    std::vector<std::vector<std::pair<std::int32_t, std::int32_t>>> records(256);
    while (static_cast<std::int32_t>(out.size()) < blockSize) {
      const std::int32_t left = blockSize - static_cast<std::int32_t>(out.size());
      std::int32_t length = 1;
      const std::uint32_t c = out.empty() ? 0 : out.back();
      auto& rec = records[c];
      const int kind = static_cast<int>(random() % 10);
      const std::int32_t begin = static_cast<std::int32_t>(out.size());
      // A match needs a record in the context, and 4 draws in 10 try one; a block's first token is
      // therefore always a literal.
      if (!out.empty() && !rec.empty() && kind < 4) {
        // back 1 is the newest record; e.g. with 2 records and a draw of 3, back = min(2, 4) = 2,
        // the oldest.
        const int back = std::min<int>(static_cast<int>(rec.size()), 1 + static_cast<int>(random() % 4));
        const auto source = rec[rec.size() - back].first;
        length = std::min<std::int32_t>(left, 3 + static_cast<std::int32_t>(random() % 60));
        // The clamp gives a length below 2 only when one byte is left; a literal goes instead.
        if (length < 2) {
          length = 1;
          const std::uint8_t byte = static_cast<std::uint8_t>('a' + random() % 20);
          w.Put(1, 1);
          w.Put(byte, 8);
          out.push_back(byte);
        } else {
          // The slot goes as 256 - back, so back 1 is 255; the length goes as length - 2 in 7
          // bits.
          w.Put(static_cast<std::uint32_t>(256 - back), 10);
          w.Put(static_cast<std::uint32_t>(length - 2), 7);
          // Byte by byte, because the source may overlap bytes this same copy appends.
          for (std::int32_t i = 0; i < length; ++i) out.push_back(out[source + i]);
        }
      } else {
        const std::uint8_t byte = static_cast<std::uint8_t>('a' + random() % 20);
        w.Put(1, 1);
        w.Put(byte, 8);
        out.push_back(byte);
      }
      // The token is recorded under the byte before it; the block's first token has none and is
      // not recorded.
      if (begin > 0) {
        auto& r = records[out[begin - 1]];
        // A full ring drops its oldest record.
        if (r.size() == 256) r.erase(r.begin());
        r.push_back({begin, length});
      }
    }
  }
  return w.bytes;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
  {
    const std::int32_t size = 32 * 1024 * 1024;
    const auto stream = MakeStream(size, 1, 1);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    double best = 1e9;
    // Each round needs a fresh input and decoder because the decoder reads the code tables when it
    // is built, so the timing includes that; the best of three counts.
    for (int round = 0; round < 3; ++round) {
      Memory input(stream);
      const auto start = std::chrono::steady_clock::now();
      engine::BlockDecoder decoder(input);
      decoder.SetOutput(buffer.data(), size);
      const int result = decoder.DecodeUpTo(size);
      best = std::min(best, Seconds(start));
      if (result != 0) {
        std::printf("decode failed: %d\n", result);
        return 1;
      }
    }
    std::printf("one block: %d MB decoded (%.2f MB compressed) in %.3f s: %.1f MB/s\n", size >> 20,
                stream.size() / 1048576.0, best, size / 1048576.0 / best);
  }
  {
    const int blocks = 10000;
    const std::int32_t size = 100;
    const auto stream = MakeStream(size, blocks, 2);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    Memory input(stream);
    const auto start = std::chrono::steady_clock::now();
    engine::BlockDecoder decoder(input);
    // One decoder for all blocks: each SetOutput starts with an empty history, so this measures
    // the cost per small block.
    for (int b = 0; b < blocks; ++b) {
      decoder.SetOutput(buffer.data(), size);
      if (decoder.DecodeUpTo(size) != 0) {
        std::printf("block %d failed\n", b);
        return 1;
      }
    }
    const double s = Seconds(start);
    std::printf("%d blocks of %d bytes: %.3f s, %.2f us per block\n", blocks, size, s, s * 1e6 / blocks);
  }
  return 0;
}
