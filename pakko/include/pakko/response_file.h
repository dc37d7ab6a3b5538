// In-place rewriting of response files named by '@' operands.
#pragma once

#include <string>

namespace pakko {

enum class Flavour { kZip, kUnZip };

// Rewrites the response file that `operand` names (its unquoted form without the leading
// '@'): "[[]" becomes "[", in the Zip flavour "[-]" becomes "-", and "/" becomes "\".
// In the Zip flavour a first line that names a folder (ends in a backslash once its last
// character is dropped and its quotes removed) is taken out of the file and stored in
// `baseDirectory` with a trailing blank, replacing what was there. A file that cannot be
// opened or read is left alone. Every byte of the file is kept, zero bytes included.
void RewriteResponseFile(const std::string& operand, Flavour flavour, std::string& baseDirectory);

// The text transformation alone, for a file's whole content.
std::string RewriteResponseText(std::string text, Flavour flavour, std::string& baseDirectory);

}  // namespace pakko
