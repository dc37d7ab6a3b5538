#include "code_lengths.h"

#include <algorithm>
#include <numeric>

namespace qhpack {

// Package-merge: at each of `limit` levels the list is the symbols (as leaves) merged with
// the pairs of the deeper level's list. The cheapest 2n - 2 items of the top list decide the
// lengths: every leaf taken at some level adds one bit to its symbol, and a package taken at
// a level takes the first two items of the level below with it.
std::vector<std::uint8_t> LimitedCodeLengths(const std::vector<std::uint64_t>& frequencies, int limit) {
  const std::size_t n = frequencies.size();
  std::vector<std::uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return frequencies[a] < frequencies[b]; });

  struct Item {
    std::uint64_t weight;
    std::int32_t symbol;  // -1 for a package
  };
  // levels[0] is the deepest level (longest codes), levels[limit - 1] the top one.
  std::vector<std::vector<Item>> levels(static_cast<std::size_t>(limit));
  std::vector<Item> previous;
  for (int level = 0; level < limit; ++level) {
    std::vector<Item>& list = levels[static_cast<std::size_t>(level)];
    list.reserve(n + previous.size() / 2);
    std::size_t leaf = 0, pair = 0;
    const std::size_t pairs = previous.size() / 2;
    while (leaf < n || pair < pairs) {
      bool takeLeaf;
      if (pair >= pairs) takeLeaf = true;
      else if (leaf >= n) takeLeaf = false;
      else takeLeaf = frequencies[order[leaf]] <= previous[2 * pair].weight + previous[2 * pair + 1].weight;
      if (takeLeaf) {
        list.push_back(Item{frequencies[order[leaf]], static_cast<std::int32_t>(order[leaf])});
        ++leaf;
      } else {
        list.push_back(Item{previous[2 * pair].weight + previous[2 * pair + 1].weight, -1});
        ++pair;
      }
    }
    previous = list;
  }

  std::vector<std::uint8_t> lengths(n, 0);
  std::size_t take = 2 * n - 2;
  for (int level = limit - 1; level >= 0 && take > 0; --level) {
    const std::vector<Item>& list = levels[static_cast<std::size_t>(level)];
    std::size_t packages = 0;
    for (std::size_t i = 0; i < take && i < list.size(); ++i) {
      if (list[i].symbol >= 0) ++lengths[static_cast<std::size_t>(list[i].symbol)];
      else ++packages;
    }
    take = 2 * packages;
  }
  return lengths;
}

}  // namespace qhpack
