// --include patterns: which stored entry names a run takes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qhdec {

// One pattern, in CP932, matched against a whole stored name: '*' stands for any run of
// characters (separators included), '?' for one character (a double-byte character is
// one), '/' and '\' both for the stored separator; every other character for itself,
// case included.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The set of patterns of one run. Empty: every entry is taken.
class NameFilter {
 public:
  NameFilter() = default;
  explicit NameFilter(std::vector<std::string> cp932Patterns) : patterns_(std::move(cp932Patterns)) {}
  bool TakesEverything() const { return patterns_.empty(); }
  bool Takes(std::string_view name) const;

 private:
  std::vector<std::string> patterns_;
};

}  // namespace qhdec
