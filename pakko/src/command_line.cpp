#include "pakko/command_line.h"

#include "pakko/text_ops.h"

namespace pakko {

std::vector<std::string> SplitCommandLine(std::string_view input) {
  // The appended blank ends the last operand. None of the bytes tested below can be the
  // second byte of a double-byte character (those are 0x40 and up), so a byte walk is exact.
  const std::string text = Trim(input) + " ";
  std::vector<std::string> operands;
  std::size_t start = 0;
  bool inQuotes = false;
  auto take = [&](std::size_t end) {
    std::string piece = TrimRight(std::string_view(text).substr(start, end - start));
    if (!piece.empty()) operands.push_back(std::move(piece));
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == ' ' || c == '\t' || c == '\n') && !inQuotes) {
      take(i);
      start = i + 1;
    } else if (c == '"') {
      if (inQuotes) {
        take(i + 1);
        start = i + 1;
      }
      inQuotes = !inQuotes;
    }
  }
  return operands;
}

}  // namespace pakko
