#include "pakko/self_extractor.h"

#include <cstdio>
#include <memory>

#include "pakko/text_ops.h"
#include "platform/file_extras.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace pakko {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class CopyResult { kDone, kReadError, kWriteError };

CopyResult CopyAll(std::FILE* from, std::FILE* to) {
  char buffer[kCopyBufferSize];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof(buffer), from);
    if (got == 0) return std::ferror(from) ? CopyResult::kReadError : CopyResult::kDone;
    if (std::fwrite(buffer, 1, got, to) != got) return CopyResult::kWriteError;
  }
}

std::string StripQuotesAndBlanks(std::string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && (text[start] == '"' || text[start] == ' ')) ++start;
  while (end > start && (text[end - 1] == '"' || text[end - 1] == ' ')) --end;
  return std::string(text.substr(start, end - start));
}

bool EndsWithZipExtension(const std::string& name) {
  if (name.size() < 4) return false;
  const char* ext = name.c_str() + name.size() - 4;
  const char* want = ".ZIP";
  for (int i = 0; i < 4; ++i) {
    char c = ext[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != want[i]) return false;
  }
  return true;
}

// A host path found by the system, as the CP932 text of the interface's messages (its raw
// bytes when it has no CP932 form: the message is only shown).
std::string Cp932Shown(const std::string& hostPath) {
  std::string cp932;
  return platform::Cp932PathFromHost(hostPath, cp932) ? cp932 : hostPath;
}

}  // namespace

int BuildSelfExtractor(Window owner, const std::string& archivePiece, const std::string& stubPathIn,
                       const ShowMessage& show) {
  auto fail = [&](const std::string& text) {
    show(owner, text, kSelfExtractorCaption, platform::kMbOk);
    return -1;
  };

  std::string stubPath = StripQuotes(stubPathIn);
  const std::string archive = StripQuotesAndBlanks(archivePiece);

  // The interface's paths are CP932; every file operation below takes host paths.
  const std::string hostArchive = platform::HostPathFromCp932(archive);
  std::string hostStub = platform::HostPathFromCp932(stubPath);
  const bool driveAbsolute = stubPath.size() >= 3 && stubPath[1] == ':' && stubPath[2] == '\\';
  if (!driveAbsolute) {
    std::string found = platform::SearchFile(hostStub, kSearchBufferSize);
    if (!found.empty()) {
      hostStub = found;
      stubPath = Cp932Shown(found);
    }
  }

  if (!EndsWithZipExtension(archive)) {
    return fail(platform::Format("File Extension is not '.ZIP'. File=[%s]", archive.c_str()));
  }
  // The extension test above guarantees a '.' among the last four bytes.
  const std::string program = archive.substr(0, archive.rfind('.')) + ".exe";
  const std::string hostProgram = hostArchive.substr(0, hostArchive.rfind('.')) + ".exe";

  File stub(platform::OpenFile(hostStub, "rb"));
  if (!stub) return fail(platform::Format("Can't open sfx data file[%s]", stubPath.c_str()));

  File out(platform::OpenFile(hostProgram, "wb"));
  if (!out) return fail(platform::Format("Can't open sfx file[%s]", program.c_str()));

  // A read error leaves a program file that is not what it claims to be: it goes, and the
  // archive stays.
  auto readError = [&](const std::string& what) {
    out.reset();
    platform::RemoveFile(hostProgram);
    return fail(platform::Format("Read Error[%s]", what.c_str()));
  };

  CopyResult r = CopyAll(stub.get(), out.get());
  if (r == CopyResult::kWriteError) return fail("Write Error");
  if (r == CopyResult::kReadError) return readError(stubPath);
  stub.reset();

  File in(platform::OpenFile(hostArchive, "rb"));
  if (!in) return fail(platform::Format("Can't open archive file[%s]", archive.c_str()));

  r = CopyAll(in.get(), out.get());
  if (r == CopyResult::kWriteError) return fail("Write Error");
  if (r == CopyResult::kReadError) {
    in.reset();
    return readError(archive);
  }
  in.reset();
  // A write that only fails when the buffered rest reaches the disk is a write error too;
  // the archive must not be deleted behind an incomplete program file.
  if (std::fclose(out.release()) != 0) return fail("Write Error");
  platform::RemoveFile(hostArchive);
  return 0;
}

}  // namespace pakko
