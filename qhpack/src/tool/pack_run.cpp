/*
 * Carries out one packing run, from the arguments to the exit code. RunPack picks the message
 * language and answers --help and --version. It checks that the target may be replaced and puts
 * the password and any stub into the writer's Options. It then collects the inputs and hands them
 * to PackToFile through FileSource, which reads each file when the writer asks for it. Skips
 * counted while collecting and while reading are added up for the final exit code.
 */
#include "qhpack/tool/pack_run.h"

#include <cstdio>

#include "qhpack/tool/archive_target.h"
#include "qhpack/tool/command_line.h"
#include "qhpack/tool/host_files.h"
#include "qhpack/tool/input_files.h"
#include "qhpack/tool/messages.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/text.h"
#include "qhpack/tool/progress.h"
#include "qhkit/version.h"
#include "qhpack/writer.h"

namespace qhpack {
namespace {

// Exit codes, with the meanings the usage text gives them.
constexpr int kWritten = 0;
constexpr int kUsage = 1;
constexpr int kFailed = 2;
constexpr int kWrittenWithSkips = 3;
// Typed passwords are read as lines of at most this many bytes.
constexpr std::size_t kPasswordCapacity = 260;
// kStubLimitMb megabytes in bytes: a limit of 64 gives 67108864.
constexpr std::size_t kStubLimit = static_cast<std::size_t>(kStubLimitMb) << 20;

enum class StubRead { kOk, kUnreadable, kTooLarge };

// Only a regular file, its size checked first; reading stops one piece past the limit, so a
// file that grows meanwhile costs no more.
StubRead ReadStub(const std::string& path, std::vector<std::uint8_t>& stub) {
  const InputStatus status = ExamineInput(path);
  if (status.kind != InputKind::kRegular) return StubRead::kUnreadable;
  // A file already listed as too large is refused without being opened.
  if (status.size > static_cast<std::int64_t>(kStubLimit)) return StubRead::kTooLarge;
  std::FILE* file = platform::OpenFile(path, "rb");
  if (!file) return StubRead::kUnreadable;
  std::uint8_t buffer[65536];
  std::size_t got;
  // The loop stops once the stub has passed the limit, so at most one 64 KiB buffer beyond it is
  // ever held.
  while (stub.size() <= kStubLimit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    stub.insert(stub.end(), buffer, buffer + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // An empty stub file is refused as unreadable.
  if (failed || stub.empty()) return StubRead::kUnreadable;
  return stub.size() > kStubLimit ? StubRead::kTooLarge : StubRead::kOk;
}

bool AskPassword(const PackTexts& texts, std::string& password) {
  std::string again;
  platform::ConsoleOut(platform::Format("%s?:", texts.passwordPrompt));
  platform::ConsoleFlush();
  platform::ReadConsoleLine(password, kPasswordCapacity, true);
  platform::ConsoleOut("\n");
  // An empty first answer ends the run before the second prompt.
  if (password.empty()) {
    platform::ConsoleErr(texts.passwordEmpty);
    return false;
  }
  platform::ConsoleOut(platform::Format("%s?:", texts.passwordAgain));
  platform::ConsoleFlush();
  platform::ReadConsoleLine(again, kPasswordCapacity, true);
  platform::ConsoleOut("\n");
  // The second entry must match exactly; otherwise no archive is written.
  if (again != password) {
    platform::ConsoleErr(texts.passwordMismatch);
    return false;
  }
  return true;
}

// The files' bytes for the writer, with progress and a message for each file that cannot
// be read any more.
class FileSource : public EntrySource {
 public:
  FileSource(const CollectedInputs& inputs, const PackTexts& texts, ProgressDisplay& display)
      : inputs_(inputs), texts_(texts), display_(display) {}
  // Called by the writer with an entry's index. False means the file could not be read back; its
  // message is shown and it is counted as skipped.
  bool Read(std::size_t index, std::uint8_t* buffer, std::size_t size) override {
    std::string problem;
    if (ReadListedFile(inputs_.paths[index], buffer, size, texts_, problem)) return true;
    display_.Say(problem, true);
    ++skipped_;
    return false;
  }
  void Progress(std::size_t index, std::uint64_t done, std::uint64_t total) override {
    display_.File(ShownPath(inputs_.paths[index]), done, total);
  }
  std::size_t skipped() const { return skipped_; }

 private:
  const CollectedInputs& inputs_;
  const PackTexts& texts_;
  ProgressDisplay& display_;
  std::size_t skipped_ = 0;
};

// Prints one line for each loss kind that occurred, in this fixed order, with its count and the
// names gathered for it.
void TellLosses(const LossNotices& losses, const PackTexts& texts, ProgressDisplay& display) {
  const struct {
    LossKind kind;
    const char* text;
  } kinds[] = {{LossKind::kEmptyFolder, texts.lossEmptyFolders},
               {LossKind::kClampedTime, texts.lossClampedTimes},
               {LossKind::kFollowedLink, texts.lossFollowedLinks},
               {LossKind::kModeBits, texts.lossModeBits}};
  for (const auto& k : kinds) {
    if (losses.Count(k.kind) == 0) continue;
    display.Say(platform::Format(k.text, std::to_string(losses.Count(k.kind)).c_str(), losses.Names(k.kind).c_str()),
                false);
  }
}

}  // namespace

int RunPack(const std::vector<std::string>& arguments) {
  PackCommand command;
  const bool legal = ParsePackCommand(arguments, command);
  // The language is chosen even when parsing failed, so a -j placed before the bad option already
  // gives the Japanese message.
  const PackTexts& texts = command.japanese ? JapaneseTexts() : EnglishTexts();
  if (!legal) {
    platform::ConsoleErr(platform::Format(texts.illegalOption, command.illegalOption.c_str()));
    platform::ConsoleErr(texts.usage);
    return kUsage;
  }
  if (command.help) {
    platform::ConsoleOut(texts.usage);
    // --help and --version end with code 0 without needing an archive or inputs.
    return kWritten;
  }
  if (command.version) {
    platform::ConsoleOut("qhpack " QHKIT_VERSION "\n");
    return kWritten;
  }
  if (command.archive.empty() || command.paths.empty()) {
    platform::ConsoleErr(texts.usage);
    return kUsage;
  }
  const std::string shownArchive = ShownPath(command.archive);

  // The target: replaced only when it is a qh1 archive already (or with -f), never when
  // it is a folder, a device or anything but a file.
  const InputStatus target = ExamineInput(command.archive);
  // A missing target is simply created, and a dangling link is let through to be replaced.
  if (target.kind != InputKind::kMissing) {
    if (target.kind != InputKind::kRegular && target.kind != InputKind::kDanglingLink) {
      platform::ConsoleErr(platform::Format(texts.targetNotAFile, shownArchive.c_str()));
      return kFailed;
    }
    // Unless -f is given, a regular file is replaced only if it already holds a qh1 archive, at
    // its start or behind a stub.
    if (target.kind == InputKind::kRegular && !command.force && !IsQh1Archive(command.archive)) {
      platform::ConsoleErr(platform::Format(texts.notAnArchive, shownArchive.c_str()));
      return kFailed;
    }
    // Said before any packing; the replacement checks again at the end.
    platform::FileStatus status;
    // If the status cannot be had, no refusal is made here.
    if (target.kind == InputKind::kRegular && platform::GetFileStatus(command.archive, status) && !status.writable) {
      platform::ConsoleErr(platform::Format(texts.targetReadOnly, shownArchive.c_str()));
      return kFailed;
    }
  }

  Options options;
  // A level of 0 means none was given, so the Options default stays.
  if (command.level) options.level = command.level;
  options.threads = command.threads;
  std::string hostPassword = command.password;
  if (command.askPassword && !AskPassword(texts, hostPassword)) return kFailed;
  // The archive keeps the password's CP932 bytes; the command line and the console give host text.
  if (!platform::HostToCp932(hostPassword, options.password)) {
    platform::ConsoleErr(texts.passwordNotCp932);
    return kFailed;
  }
  if (!command.stubPath.empty()) {
    const StubRead stub = ReadStub(command.stubPath, options.sfxStub);
    if (stub != StubRead::kOk) {
      const std::string shownStub = ShownPath(command.stubPath);
      platform::ConsoleErr(stub == StubRead::kTooLarge
                               ? platform::Format(texts.stubTooLarge, shownStub.c_str(),
                                                  std::to_string(kStubLimitMb).c_str())
                               : platform::Format(texts.stubUnreadable, shownStub.c_str()));
      return kFailed;
    }
  }

  ProgressDisplay display(texts, command.quiet, OutputIsTerminal());
  CollectedInputs inputs;
  // Notices, such as the archive itself being among the inputs, are hidden by -q. Skips and fatal
  // problems are always shown, with the display's flag set for them.
  const bool collected = CollectInputs(command.paths, command.archive, texts, inputs, [&](const InputProblem& p) {
    if (p.kind == InputProblem::kNotice && command.quiet) return;
    display.Say(p.text, p.kind != InputProblem::kNotice);
  });
  // Collection returns false only when the inputs together pass the size limit, and that message
  // has been shown already.
  if (!collected) return kFailed;
  // With nothing to store, the losses are still told before the run ends with code 2.
  if (inputs.entries.empty()) {
    if (!command.quiet) TellLosses(inputs.losses, texts, display);
    platform::ConsoleErr(texts.nothingToStore);
    return kFailed;
  }

  FileSource source(inputs, texts, display);
  std::vector<std::size_t> kept;
  std::string error;
  const FileOutcome outcome = PackToFile(command.archive, inputs.entries, source, options, &kept, &error);
  // The progress line is cleared before any result message is printed.
  display.Clear();
  switch (outcome) {
    case FileOutcome::kWritten: break;
    // The writer can end with no entry kept, which is reported like an empty input list.
    case FileOutcome::kNothingKept: platform::ConsoleErr(texts.nothingToStore); return kFailed;
    case FileOutcome::kReadOnly:
      platform::ConsoleErr(platform::Format(texts.targetReadOnly, shownArchive.c_str()));
      return kFailed;
    case FileOutcome::kFailed:
      platform::ConsoleErr(platform::Format(texts.writeFailed, shownArchive.c_str(), error.c_str()));
      return kFailed;
  }

  // Inputs left out while collecting and files the writer could not read are counted together.
  const std::size_t skipped = inputs.skipped + source.skipped();
  if (!command.quiet) {
    TellLosses(inputs.losses, texts, display);
    std::uint64_t totalIn = 0;
    // The input total counts only the entries the writer kept, found through their indexes.
    for (std::size_t i : kept) totalIn += inputs.entries[i].size;
    platform::FileStatus written;
    // If the written archive cannot be examined, its size is shown as 0.
    const std::int64_t archiveSize = platform::GetFileStatus(command.archive, written) ? written.size : 0;
    platform::ConsoleOut(platform::Format(texts.summary, std::to_string(kept.size()).c_str(),
                                          std::to_string(totalIn).c_str(), std::to_string(archiveSize).c_str(),
                                          shownArchive.c_str()));
  }
  // Any input left out turns success into code 3, with a count line on the error output.
  if (skipped == 0) return kWritten;
  platform::ConsoleErr(platform::Format(texts.skippedSummary, std::to_string(skipped).c_str()));
  return kWrittenWithSkips;
}

}  // namespace qhpack
