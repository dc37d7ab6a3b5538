#include "codes.h"

#include "engine/code_table.h"

namespace qhpack {

// The reader's own procedure, so that writer and reader can never disagree on a code.
std::vector<Code> CodesForLengths(const std::vector<std::uint8_t>& lengths) {
  engine::CodeTable table(static_cast<int>(lengths.size()));
  const std::vector<std::uint32_t> weights(lengths.begin(), lengths.end());
  table.Build(weights.data());
  std::vector<Code> codes(lengths.size());
  for (std::size_t s = 0; s < lengths.size(); ++s) codes[s] = Code{table.codes[s], table.lengths[s]};
  return codes;
}

}  // namespace qhpack
