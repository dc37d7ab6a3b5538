// Splits arbitrary bytes as the Zip and UnZip command entries do. Operands are never
// empty, never longer together than the line, and splitting the operands joined by
// blanks gives the same operands again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "pakko/command_line.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "contract broken: %s: [%s]\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> operands = pakko::SplitCommandLine(line);
  std::size_t total = 0;
  std::string joined;
  for (const std::string& op : operands) {
    if (op.empty()) Fail("empty operand", std::string(line));
    total += op.size();
    joined += op;
    joined += ' ';
  }
  if (total > size) Fail("operands longer than the line", std::string(line));
  if (pakko::SplitCommandLine(joined) != operands) Fail("operands split differently once joined", joined);
  return 0;
}
