// What each compression level spends on the search for matches.
#pragma once

namespace qhpack {

constexpr int kFastestLevel = 1;
constexpr int kSmallestLevel = 9;

struct LevelParameters {
  // Candidates examined per position at most: slots of the context whose source starts
  // with the same two bytes, newest first. 256 examines every slot.
  int depth;
  // A run this long ends the search at once: a longer one would save little.
  int enough;
  // A new match shorter than this gives way to a literal when the next position offers a
  // longer run (one step of lazy matching); 0 turns it off.
  int lazyBelow;
};

// Level 1 ... 9 (clamped).
LevelParameters ParametersForLevel(int level);

}  // namespace qhpack
