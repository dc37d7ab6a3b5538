// Rewrites a response file of arbitrary content in place, in both flavours (the first
// byte chooses). The file must end up holding exactly what the text rewrite gives, never
// longer than before, with the same folder taken out of it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pakko/response_file.h"
#include "sandbox.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "contract broken: %s: [%s]\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterSandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const pakko::Flavour flavour = (data[0] & 1) != 0 ? pakko::Flavour::kUnZip : pakko::Flavour::kZip;
  const std::string content(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string textBase = "unchanged ";
  const std::string expected = pakko::RewriteResponseText(content, flavour, textBase);
  if (expected.size() > content.size()) Fail("rewritten text grew", expected);

  fuzz::WriteResponseFile(content);
  std::string fileBase = "unchanged ";
  pakko::RewriteResponseFile("@fz", flavour, fileBase);
  const std::string inFile = fuzz::ReadResponseFile();
  if (inFile != expected) Fail("file and text rewrites differ", inFile);
  if (fileBase != textBase) Fail("file and text rewrites took different folders", fileBase);
  if (flavour == pakko::Flavour::kUnZip && fileBase != "unchanged ") Fail("UnZip took a folder", fileBase);
  return 0;
}
