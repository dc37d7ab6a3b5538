// Splitting of the command lines that Zip and UnZip receive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pakko {

// Operands separated by blanks, tabs and line feeds outside double quotes. Quotes stay in
// the operands; an operand ends at its closing quote even when letters follow, and the
// bytes after a quote that is never closed are dropped.
std::vector<std::string> SplitCommandLine(std::string_view text);

}  // namespace pakko
