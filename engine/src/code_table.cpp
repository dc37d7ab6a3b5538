#include "engine/code_table.h"

#include <algorithm>
#include <cstring>

namespace engine {

CodeTable::CodeTable(int symbolCount)
    : codes(static_cast<std::size_t>(symbolCount), 0),
      lengths(static_cast<std::size_t>(symbolCount), 0) {}

namespace {

struct Node {
  std::uint32_t weight;
  int tree;  // a symbol (below n) or a join (n and above) of the tree being built
};

}  // namespace

// Each step joins the last two live nodes: the group of the one at position j gets a 0
// bit in front of its codes, the group at j + 1 a 1 bit. Rather than prefixing a bit to
// every member at every step (quadratic for deep trees), the joins are kept as a tree
// and the codes read off it at the end: a symbol's code is the path from the last join
// down to it, and its length the path's length. Only the first 32 bits of a path fit in
// `codes`, as when each join shifted one bit in at the top.
void CodeTable::Build(const std::uint32_t* weights) {
  const int n = symbolCount();
  std::vector<Node> nodes(static_cast<std::size_t>(n));
  for (int s = 0; s < n; ++s) {
    nodes[s] = Node{weights[s], s};
    codes[s] = 0;
    lengths[s] = 0;
  }
  // Nodes start in symbol order, so a stable sort keeps equal weights by symbol.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const Node& a, const Node& b) { return a.weight < b.weight; });

  // join k (tree number n + k) has the trees zero[k] and one[k] below it.
  std::vector<int> zero(static_cast<std::size_t>(std::max(n - 1, 0)));
  std::vector<int> one(zero.size());
  int joins = 0;
  for (int j = n - 2; j >= 0; --j) {
    zero[joins] = nodes[j].tree;
    one[joins] = nodes[j + 1].tree;
    // Modulo 2^32: a weight of 0 becomes the largest.
    const Node moving{nodes[j].weight - 1, n + joins};
    ++joins;
    // Positions 0 ... j - 1 are still in ascending order of weight; the moved node
    // comes to rest before the first one whose weight is not below its own.
    const auto rest = std::lower_bound(nodes.begin(), nodes.begin() + j, moving.weight,
                                       [](const Node& a, std::uint32_t w) { return a.weight < w; });
    std::move_backward(rest, nodes.begin() + j, nodes.begin() + j + 1);
    *rest = moving;
  }
  if (joins == 0) return;

  // Down from the last join. A join never sits below a later one, so a path is short
  // of n steps and the stack of pending trees stays below n entries.
  struct Pending {
    int tree;
    std::uint32_t code;
    std::uint16_t length;
  };
  std::vector<Pending> pending;
  pending.reserve(static_cast<std::size_t>(n));
  pending.push_back(Pending{n + joins - 1, 0, 0});
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    if (at.tree < n) {
      codes[at.tree] = at.code;
      lengths[at.tree] = at.length;
      continue;
    }
    const int k = at.tree - n;
    const std::uint32_t bit = at.length < 32 ? 0x80000000u >> at.length : 0;
    const auto length = static_cast<std::uint16_t>(at.length + 1);
    pending.push_back(Pending{zero[k], at.code, length});
    pending.push_back(Pending{one[k], at.code | bit, length});
  }
}

}  // namespace engine
