// Progress of a pack run on the console: in a terminal one line that is written over,
// into a pipe or a file one plain line per file, nothing when quiet. Messages printed in
// between clear the terminal line first, so the two never mix.
#pragma once

#include <cstdint>
#include <string>

#include "qhpack/tool/messages.h"

namespace qhpack {

class ProgressDisplay {
 public:
  ProgressDisplay(const PackTexts& texts, bool quiet, bool terminal) : texts_(texts), quiet_(quiet), terminal_(terminal) {}
  ~ProgressDisplay() { Clear(); }

  // A file is about to be read: `done` of `total` bytes are read so far.
  void File(const std::string& shownPath, std::uint64_t done, std::uint64_t total);
  // A message to standard output (`error`: to standard error), even when quiet.
  void Say(const std::string& text, bool error);
  // Takes the terminal line away.
  void Clear();

 private:
  const PackTexts& texts_;
  bool quiet_;
  bool terminal_;
  std::size_t shownWidth_ = 0;  // bytes of the terminal line now shown
  std::uint32_t lastUpdate_ = 0;
  bool updated_ = false;
};

}  // namespace qhpack
