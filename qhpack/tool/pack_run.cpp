/*
 * Runs one pack: parse the arguments, choose a catalogue, settle the password, read any stub,
 * collect entries, write the archive, then print one line per entry and a summary. Each failing
 * step prints its message and returns kFailed, and every step before WriteArchiveFile can fail
 * this way. The catalogue is chosen before the parse result is checked, so an illegal-option
 * message is Japanese only if -j came before the bad option, because parsing stops there.
 */
#include "pack_run.h"

#include <cstdio>

#include "command_line.h"
#include "input_files.h"
#include "messages.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"
#include "qhpack/writer.h"

namespace qhpack {
namespace {

constexpr int kWritten = 0;
constexpr int kUsage = 1;
constexpr int kFailed = 2;
// Typed passwords are read as lines of at most this many bytes.
constexpr std::size_t kPasswordCapacity = 260;

// This appends to `stub`. An empty stub file counts as unreadable.
bool ReadStub(const std::string& path, std::vector<std::uint8_t>& stub) {
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) return false;
  std::uint8_t buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) stub.insert(stub.end(), buffer, buffer + got);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok && !stub.empty();
}

// An empty first answer fails before the second prompt. Any difference between the two answers
// fails as a mismatch.
bool AskPassword(const PackTexts& texts, std::string& password) {
  std::string again;
  platform::ConsoleOut(platform::Format("%s?:", texts.passwordPrompt));
  platform::ConsoleFlush();
  platform::ReadConsoleLine(password, kPasswordCapacity, true);
  platform::ConsoleOut("\n");
  if (password.empty()) {
    platform::ConsoleErr(texts.passwordEmpty);
    return false;
  }
  platform::ConsoleOut(platform::Format("%s?:", texts.passwordAgain));
  platform::ConsoleFlush();
  platform::ReadConsoleLine(again, kPasswordCapacity, true);
  platform::ConsoleOut("\n");
  if (again != password) {
    platform::ConsoleErr(texts.passwordMismatch);
    return false;
  }
  return true;
}

}  // namespace

int RunPack(const std::vector<std::string>& arguments) {
  PackCommand command;
  const bool legal = ParsePackCommand(arguments, command);
  const PackTexts& texts = command.japanese ? JapaneseTexts() : EnglishTexts();
  if (!legal) {
    platform::ConsoleErr(platform::Format(texts.illegalOption, command.illegalOption.c_str()));
    platform::ConsoleErr(texts.usage);
    return kUsage;
  }
  // For example, "qhpack a.qh1" names no paths, so the usage goes to standard output with exit
  // code 1.
  if (command.archive.empty() || command.paths.empty()) {
    platform::ConsoleOut(texts.usage);
    return kUsage;
  }

  Options options;
  // The password from -pPASS or from the prompt is converted even when it is empty.
  std::string hostPassword = command.password;
  if (command.askPassword && !AskPassword(texts, hostPassword)) return kFailed;
  // The archive keeps the password's CP932 bytes; the command line and the console give host text.
  if (!platform::HostToCp932(hostPassword, options.password)) {
    platform::ConsoleErr(texts.passwordNotCp932);
    return kFailed;
  }
  if (!command.stubPath.empty() && !ReadStub(command.stubPath, options.sfxStub)) {
    platform::ConsoleErr(platform::Format(texts.stubUnreadable, command.stubPath.c_str()));
    return kFailed;
  }

  std::vector<Entry> entries;
  // Passing the archive path as skipPath keeps an existing copy of the archive out when its folder
  // is being stored. Notices go to standard output and fatal problems to the error stream.
  const bool collected = CollectEntries(command.paths, command.archive, texts, entries, [](const InputProblem& p) {
    if (p.fatal) platform::ConsoleErr(p.text);
    else platform::ConsoleOut(p.text);
  });
  if (!collected) return kFailed;
  // Every path can be skipped, for example for unstorable or duplicate names, which leaves nothing
  // to write.
  if (entries.empty()) {
    platform::ConsoleErr(texts.nothingToStore);
    return kFailed;
  }

  std::string error;
  if (!WriteArchiveFile(command.archive, entries, options, &error)) {
    platform::ConsoleErr(platform::Format(texts.writeFailed, command.archive.c_str(), error.c_str()));
    return kFailed;
  }
  std::uint64_t totalIn = 0;
  for (const Entry& entry : entries) {
    platform::ConsoleOut(platform::Format(texts.entryLine, platform::ShownStoredName(entry.name).c_str(), std::to_string(entry.data.size()).c_str()));
    totalIn += entry.data.size();
  }
  platform::FileStatus written;
  // When the written file's status cannot be read, the summary shows an archive size of 0.
  const std::int64_t archiveSize = platform::GetFileStatus(command.archive, written) ? written.size : 0;
  platform::ConsoleOut(platform::Format(texts.summary, std::to_string(entries.size()).c_str(),
                                        std::to_string(totalIn).c_str(), std::to_string(archiveSize).c_str(),
                                        command.archive.c_str()));
  return kWritten;
}

}  // namespace qhpack
