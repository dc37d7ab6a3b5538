// Bits out, most significant bit of every byte first: the order in which the reader
// shifts them into its window.
#pragma once

#include <cstdint>
#include <vector>

namespace qhpack {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  // Appends the low `count` bits of `value`, highest of them first. count: 0 ... 32.
  void Put(std::uint32_t value, int count) {
    if (count <= 0) return;
    // pending_ holds at most 7 bits between calls, so 7 + 32 bits fit in 64.
    std::uint64_t bits = count == 32 ? value : (value & ((std::uint32_t{1} << count) - 1));
    pending_ = (pending_ << count) | bits;
    pendingCount_ += count;
    while (pendingCount_ >= 8) {
      pendingCount_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(pending_ >> pendingCount_));
    }
    pending_ &= (std::uint64_t{1} << pendingCount_) - 1;
  }

  // Pads the last byte with zero bits.
  void Flush() {
    if (pendingCount_ > 0) Put(0, 8 - pendingCount_);
  }

  // Bits written so far, the pending ones included.
  std::uint64_t BitCount() const { return out_.size() * std::uint64_t{8} + pendingCount_; }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t pending_ = 0;
  int pendingCount_ = 0;
};

}  // namespace qhpack
