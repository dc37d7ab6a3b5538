#include "levels.h"

namespace qhpack {

LevelParameters ParametersForLevel(int level) {
  // Measured on text and programs: the depth buys most of the size, the lazy step the rest.
  static const LevelParameters kTable[9] = {
      {2, 16, 0},        // 1
      {4, 24, 0},        // 2
      {8, 32, 0},        // 3
      {8, 32, 8},        // 4
      {16, 64, 16},      // 5
      {24, 96, 16},      // 6
      {48, 160, 32},     // 7
      {128, 1 << 30, 48},  // 8
      {256, 1 << 30, 64},  // 9: every slot, no early end
  };
  if (level < kFastestLevel) level = kFastestLevel;
  if (level > kSmallestLevel) level = kSmallestLevel;
  return kTable[level - 1];
}

}  // namespace qhpack
