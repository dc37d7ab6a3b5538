#include "pakko/response_file.h"

#include <cstdio>

#include "pakko/text_ops.h"
#include "platform/file_extras.h"
#include "platform/text.h"

namespace pakko {

namespace {

constexpr long long kSizeLimit = 2147483647LL;  // 2^31 - 1: the file must be smaller

// Position of the end of the first line: the first CR LF, else the first tab, else the
// first line feed.
std::size_t FirstLineEnd(const std::string& text) {
  for (std::string_view end : {std::string_view("\r\n"), std::string_view("\t"), std::string_view("\n")}) {
    const std::size_t p = FindText(text, end);
    if (p != std::string_view::npos) return p;
  }
  return std::string::npos;
}

}  // namespace

std::string RewriteResponseText(std::string text, Flavour flavour, std::string& baseDirectory) {
  if (flavour == Flavour::kZip) {
    const std::size_t p = FirstLineEnd(text);
    if (p != std::string::npos) {
      // The line's last character goes: for a quoted line that is its closing quote.
      std::string candidate = StripQuotes(std::string_view(text).substr(0, p == 0 ? 0 : p - 1));
      candidate = ReplaceAll(candidate, "[[]", "[");
      ReplaceChar(candidate, '/', '\\');
      // A zero byte would end the joined command line there and silently drop every
      // operand behind the base directory, so such a line stays an ordinary list line.
      if (!candidate.empty() && candidate.back() == '\\' && candidate.find('\0') == std::string::npos) {
        if (FindText(candidate, " ") != std::string_view::npos) candidate = "\"" + candidate + "\"";
        baseDirectory = candidate + " ";
        text.erase(0, p + 1);
        if (!text.empty() && text[0] == '\n') text.erase(0, 1);
      }
    }
  }
  text = ReplaceAll(text, "[[]", "[");
  if (flavour == Flavour::kZip) text = ReplaceAll(text, "[-]", "-");
  ReplaceChar(text, '/', '\\');
  return text;
}

void RewriteResponseFile(const std::string& operand, Flavour flavour, std::string& baseDirectory) {
  const std::string unquoted = StripQuotes(operand);
  if (unquoted.empty()) return;
  // The command line is CP932; the file system takes the host's name for it.
  const std::string name = platform::HostPathFromCp932(unquoted.substr(1));
  std::FILE* file = platform::OpenExistingExclusive(name);
  if (!file) return;
  long long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || size >= kSizeLimit || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  if (size > 0 && std::fread(text.data(), 1, text.size(), file) != text.size()) {
    std::fclose(file);
    return;
  }
  // Zero bytes are ordinary bytes here: the whole content is rewritten, nothing behind a
  // zero is lost.
  const std::string rewritten = RewriteResponseText(std::move(text), flavour, baseDirectory);
  // The rewritten text is never longer than the original, so writing from the start and
  // cutting the file at its end replaces the content. Write errors are not reported.
  // The file is cut only after the whole text went out, so a failed write never takes away
  // the end of the old content.
  if (std::fseek(file, 0, SEEK_SET) == 0 &&
      std::fwrite(rewritten.data(), 1, rewritten.size(), file) == rewritten.size()) {
    platform::TruncateOpenFile(file, static_cast<std::int64_t>(rewritten.size()));
  }
  platform::FlushToDisk(file);
  std::fclose(file);
}

}  // namespace pakko
