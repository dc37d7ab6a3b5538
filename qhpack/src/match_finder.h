// Cuts one block into tokens against the reader's history.
#pragma once

#include <cstdint>

#include "history.h"
#include "levels.h"
#include "tokens.h"

namespace qhpack {

// Tokens for the `size` bytes at `data`, as one block with a fresh history (the history is
// reset here and left as the reader's will stand after the block), appended to `tokens` and
// counted in `counts`. At every position it takes the longest match among the slots of the
// current context that the level examines, a repeat match when one is as long as the best
// new match, and a literal when nothing of 2 bytes or more matches. With `literalsOnly`
// every byte is a literal. The result depends on the data and the level only.
void TokenizeBlock(const std::uint8_t* data, std::int32_t size, const LevelParameters& level, bool literalsOnly,
                   History& history, TokenBytes& tokens, SymbolCounts& counts);

}  // namespace qhpack
