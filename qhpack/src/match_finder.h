// Cuts one block into tokens against the reader's history.
#pragma once

#include <cstdint>

#include "history.h"
#include "tokens.h"

namespace qhpack {

// Tokens for the `size` bytes at `data`, as one block with a fresh history (the history is
// reset here and left as the reader's will stand after the block). At every position it
// takes the longest match among the 256 slots of the current context, a repeat match when
// one is as long as the best new match, and a literal when nothing of 2 bytes or more
// matches; a new match shorter than 32 bytes becomes a literal instead when the next
// position offers a run at least 2 bytes longer. With `literalsOnly` every byte is a literal.
void TokenizeBlock(const std::uint8_t* data, std::int32_t size, bool literalsOnly, History& history,
                   TokenList& tokens);

}  // namespace qhpack
