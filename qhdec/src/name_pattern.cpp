#include "qhdec/name_pattern.h"

#include "platform/cp932.h"

namespace qhdec {
namespace {

using platform::cp932::CharLength;

bool IsSeparatorChar(std::string_view text, std::size_t i, std::size_t length) {
  return length == 1 && (text[i] == '\\' || text[i] == '/');
}

// Pattern character at p (length pl) against name character at n (length nl).
bool SameCharacter(std::string_view pattern, std::size_t p, std::size_t pl, std::string_view name, std::size_t n,
                   std::size_t nl) {
  if (IsSeparatorChar(pattern, p, pl)) return IsSeparatorChar(name, n, nl);
  return pl == nl && pattern.compare(p, pl, name, n, nl) == 0;
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Greedy matching with one backtrack point: the last '*' seen and where in the name it
  // started. Linear in practice, and never recursive, whatever the pattern.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starAt = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size()) {
      const std::size_t pl = CharLength(pattern, p);
      const std::size_t nl = CharLength(name, n);
      if (pl == 1 && pattern[p] == '*') {
        starAt = p++;
        starName = n;
        continue;
      }
      if ((pl == 1 && pattern[p] == '?') || SameCharacter(pattern, p, pl, name, n, nl)) {
        p += pl;
        n += nl;
        continue;
      }
    }
    if (starAt == std::string_view::npos) return false;
    // The last '*' takes one more character of the name.
    p = starAt + 1;
    starName += CharLength(name, starName);
    n = starName;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool NameFilter::Takes(std::string_view name) const {
  if (patterns_.empty()) return true;
  for (const std::string& pattern : patterns_)
    if (MatchesPattern(pattern, name)) return true;
  return false;
}

}  // namespace qhdec
