/*
 * Formats a 32-bit integer with commas between groups of three digits.
 */
#include "grouped.h"

#include "platform/text.h"

namespace engine {

// Negative values stay ungrouped.
std::string Grouped(std::int32_t v) {
  if (v < 1000) return platform::Format("%d", v);
  if (v < 1000000) return platform::Format("%d,%03d", v / 1000, v % 1000);
  if (v < 1000000000) return platform::Format("%d,%03d,%03d", v / 1000000, v / 1000 % 1000, v % 1000);
  // `INT32_MAX`, 2147483647, comes out as "2,147,483,647".
  return platform::Format("%d,%03d,%03d,%03d", v / 1000000000, v / 1000000 % 1000, v / 1000 % 1000,
                          v % 1000);
}

}  // namespace engine
