#include "engine/code_table.h"

#include <algorithm>

namespace engine {

CodeTable::CodeTable(int symbolCount)
    : codes(static_cast<std::size_t>(symbolCount), 0),
      lengths(static_cast<std::size_t>(symbolCount), 0) {}

namespace {

struct Node {
  std::uint32_t weight;
  std::uint16_t symbol;
  int link;  // next node position of the same group, or -1
};

}  // namespace

void CodeTable::Build(const std::uint32_t* weights) {
  const int n = symbolCount();
  std::vector<Node> nodes(static_cast<std::size_t>(n));
  for (int s = 0; s < n; ++s) {
    nodes[s] = Node{weights[s], static_cast<std::uint16_t>(s), -1};
    codes[s] = 0;
    lengths[s] = 0;
  }
  // Nodes start in symbol order, so a stable sort keeps equal weights by symbol.
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const Node& a, const Node& b) { return a.weight < b.weight; });

  // Live nodes are at positions 0 ... j + 1; the last two are joined. Group members
  // other than a group's first node sit above j + 1 and never move again, so the links
  // between positions stay valid while the first nodes move during re-insertion.
  for (int j = n - 2; j >= 0; --j) {
    int last = j;
    for (int p = j; p != -1; p = nodes[p].link) {
      const std::uint16_t s = nodes[p].symbol;
      ++lengths[s];
      codes[s] >>= 1;
      last = p;
    }
    for (int p = j + 1; p != -1; p = nodes[p].link) {
      const std::uint16_t s = nodes[p].symbol;
      ++lengths[s];
      codes[s] = (codes[s] >> 1) | 0x80000000u;
    }
    nodes[j].weight -= 1;  // modulo 2^32: a weight of 0 becomes the largest
    nodes[last].link = j + 1;

    const Node moving = nodes[j];
    int q = j;
    while (q > 0 && nodes[q - 1].weight >= moving.weight) {
      nodes[q] = nodes[q - 1];
      --q;
    }
    nodes[q] = moving;
  }
}

}  // namespace engine
