// Code lengths for a prefix code from symbol frequencies.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/format.h"

namespace qhpack {

// The longest code this writer can send is the longest a reader takes as sent: a code
// length travels in a 5-bit field. (The reader rebuilds exactly the transmitted lengths
// only from a complete set: every symbol needs a length of 1 or more.)
constexpr int kLongestWrittenCode = engine::format::kMaxReadableCodeLength;

// Optimal lengths, none above `limit`, for all symbols of `frequencies` (zero frequencies
// included: such symbols get a length as well, usually the longest). The set is complete:
// the sum of 2^-length over all symbols is exactly 1. Needs 2 <= symbols <= 2^limit and
// 1 <= limit <= kLongestWrittenCode.
std::vector<std::uint8_t> LimitedCodeLengths(const std::vector<std::uint64_t>& frequencies, int limit);

}  // namespace qhpack
