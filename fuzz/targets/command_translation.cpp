// A Zip or UnZip command line (built once per flavour) through the DLL's command entry,
// bound to the fake back end. Input: two bytes of output buffer size, then the command
// line up to the first zero byte, then the content of the one response file that '@'
// operands can name. The back end must receive exactly the translated command line, and
// the unsupported-switch text must stay inside the caller's buffer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pakko/archiver_dll.h"
#include "pakko/translation.h"
#include "platform/dynamic_library.h"
#include "platform/system.h"
#include "sandbox.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "contract broken: %s: [%s]\n", what, detail.c_str());
  std::abort();
}

struct Fake {
  using ResetFn = void (*)();
  using SetOutputFn = void (*)(const char*);
  using LogCountFn = std::int32_t (*)();
  using LogLineFn = std::int32_t (*)(std::int32_t, char*, std::int32_t);

  std::string path;
  std::unique_ptr<platform::DynamicLibrary> library;
  ResetFn reset = nullptr;
  SetOutputFn setOutput = nullptr;
  LogCountFn logCount = nullptr;
  LogLineFn logLine = nullptr;

  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (std::int32_t i = 0, n = logCount(); i < n; ++i) {
      std::string line(static_cast<std::size_t>(logLine(i, nullptr, 0)) + 1, '\0');
      logLine(i, line.data(), static_cast<std::int32_t>(line.size()));
      line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

Fake& TheFake() {
  static Fake fake;
  return fake;
}

// Longer than most buffers the inputs ask for, so cutting is exercised.
const char kBackEndOutput[] = "back end output: a line long enough to be cut by small caller buffers\r\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fake& fake = TheFake();
  const std::string own = platform::OwnProgramPath();
  fake.path = own.substr(0, own.find_last_of("\\/") + 1) + "7-zip32.DLL";
  fake.library = platform::DynamicLibrary::Load(fake.path);
  if (fake.library) {
    fake.reset = fake.library->Function<Fake::ResetFn>("FakeReset");
    fake.setOutput = fake.library->Function<Fake::SetOutputFn>("FakeSetOutput");
    fake.logCount = fake.library->Function<Fake::LogCountFn>("FakeLogCount");
    fake.logLine = fake.library->Function<Fake::LogLineFn>("FakeLogLine");
  }
  if (!fake.reset || !fake.setOutput || !fake.logCount || !fake.logLine) {
    std::fprintf(stderr, "the fake back end is missing beside the program: %s\n", fake.path.c_str());
    std::abort();
  }
  fuzz::EnterSandbox();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint32_t outputSize = static_cast<std::uint32_t>(data[0] | (data[1] << 8)) % 512;
  const char* rest = reinterpret_cast<const char*>(data + 2);
  const std::size_t restSize = size - 2;
  const std::size_t zero = std::string(rest, restSize).find('\0');
  const std::string line = fuzz::ConfineResponseOperands(std::string(rest, zero == std::string::npos ? restSize : zero));
  std::string response = zero == std::string::npos ? std::string() : std::string(rest + zero + 1, restSize - zero - 1);

  fuzz::WriteResponseFile(response);
#ifdef FUZZ_UNZIP
  const pakko::Translation t = pakko::TranslateUnZip(line);
#else
  const pakko::Translation t = pakko::TranslateZip(line);
#endif
  const std::string rewritten = fuzz::ReadResponseFile();
  if (rewritten.size() > response.size()) Fail("response file grew", rewritten);
  // Building a self-extractor copies and deletes files that the command line names: not
  // something to do with arbitrary names, and not a translation matter anyway.
  if (t.outcome == pakko::Outcome::kSelfExtractor) return 0;
  // The back end receives a zero-terminated text: a zero byte inside would cut it short.
  if (t.command.find('\0') != std::string::npos) Fail("the translated command holds a zero byte", t.command);

  const Fake& fake = TheFake();
  fake.reset();
  fake.setOutput(kBackEndOutput);
  fuzz::WriteResponseFile(response);  // the command entry translates the original again
  pakko::ArchiverDll dll(fake.path, [](pakko::Window, const std::string&, const std::string&, unsigned) { return 0; });
  // Exactly the caller's size, so the address sanitizer catches a write past its end.
  std::unique_ptr<char[]> output(new char[outputSize == 0 ? 1 : outputSize]);
  char* buffer = outputSize == 0 ? nullptr : output.get();
#ifdef FUZZ_UNZIP
  const int result = dll.UnZip(nullptr, line.c_str(), buffer, outputSize);
  const char* unsupportedText = pakko::kUnZipUnsupported;
#else
  const int result = dll.Zip(nullptr, line.c_str(), buffer, outputSize);
  const char* unsupportedText = pakko::kZipUnsupported;
#endif
  if (fuzz::ReadResponseFile() != rewritten) Fail("the command entry rewrote the response file differently", line);
  const std::vector<std::string> log = fake.Log();
  std::vector<std::string> sent;
  for (const std::string& entry : log) {
    if (entry.compare(0, 9, "SevenZip|") == 0) sent.push_back(entry);
  }
  const std::string& expectedText = t.outcome == pakko::Outcome::kSend ? kBackEndOutput : unsupportedText;
  if (t.outcome == pakko::Outcome::kSend) {
    if (result != 0) Fail("the back end's result was not passed on", std::to_string(result));
    const std::string expected = "SevenZip|0|" + t.command + "|" + std::to_string(outputSize);
    if (sent.size() != 1 || sent[0] != expected) Fail("the back end did not get the translation", t.command);
  } else {
    if (result != pakko::kNotSupported) Fail("unsupported without its result", std::to_string(result));
    if (!sent.empty()) Fail("an unsupported command reached the back end", sent[0]);
  }
  if (outputSize > 0) {
    // The text, cut to the buffer, always with its terminating zero.
    const std::size_t n = std::strlen(expectedText.c_str());
    const std::size_t kept = n < outputSize - 1 ? n : outputSize - 1;
    if (std::memcmp(buffer, expectedText.data(), kept) != 0 || buffer[kept] != '\0')
      Fail("output buffer holds something else", std::string(buffer, kept));
  }
  return 0;
}
