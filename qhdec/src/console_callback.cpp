#include "qhdec/console_callback.h"

#include "platform/text.h"
#include "qhdec/formatting.h"
#include "qhdec/texts.h"

namespace qhdec {
namespace {

// Room for an answer of 79 characters, as the prompt has always read it.
constexpr std::size_t kAnswerCapacity = 80;
// A typed password of at most 255 bytes.
constexpr std::size_t kPasswordCapacity = 256;

std::string ProgressFigure(std::int32_t permille) {
  return platform::Format(" %3d.%1d%%", permille / 10, permille % 10);
}

// The notices that only say that all went well: -q leaves them out.
bool IsSuccessSummary(std::int32_t code) {
  return code == code::kExtractDone || code == code::kTestDone || code == code::kCompareMatch;
}

}  // namespace

void ConsoleCallback::Dialogue(std::string_view text) {
  if (dialogueOnErr) console_.Err(text);
  else console_.Out(text);
}

void ConsoleCallback::Message(const char* text, const std::int32_t* code) {
  Dialogue(platform::Format("Message(%d):\n", *code) + text + "\n");
}

void ConsoleCallback::Information(const char* text, const std::int32_t* code) {
  if (quiet && IsSuccessSummary(*code)) return;
  Dialogue(platform::Format("Information(%d):\n", *code) + text + "\n");
}

std::int32_t ConsoleCallback::Question(const char* text, const std::int32_t* code) {
  if (allYes && quiet) return 0;
  Dialogue(platform::Format("Question(%d):\n", *code) + text + " [y/n]:");
  if (allYes) {
    Dialogue("All YES.\n");
    return 0;
  }
  std::string answer;
  // An answer that cannot be read (end of input) is no: nothing happens unasked.
  if (!console_.ReadLine(answer, kAnswerCapacity, false)) {
    Dialogue("\n");
    return 1;
  }
  return !answer.empty() && (answer[0] == 'n' || answer[0] == 'N') ? 1 : 0;
}

const char* ConsoleCallback::InputPassword(const char* text, const std::int32_t* code) {
  if (password) return password->c_str();
  if (dialogueOnErr) {
    console_.Err(platform::Format("InputPassword(%d):\n", *code) + text + "?:");
    console_.ReadLine(typed_, kPasswordCapacity, true);
    return typed_.c_str();
  }
  console_.Out(platform::Format("InputPassword(%d):\n", *code) + text);
  std::string typed;
  ReadLine(console_, typed, kPasswordCapacity, "", true);
  // Typed host text; the archive's password is CP932. One that does not convert is refused
  // as no password at all, after saying why (without showing it).
  if (!platform::HostToCp932(typed, typed_)) {
    console_.Out(PasswordNotConvertedText());
    typed_.clear();
  }
  return typed_.c_str();
}

std::int32_t ConsoleCallback::BeginArchive(const char*, engine::Directory* const*) { return 0; }

std::int32_t ConsoleCallback::ShowLine(const char* text) {
  if (quiet) return 0;
  std::string out(text);
  out += "\n";
  if (lastPermille > 0 && !lineOutput) {
    out += ProgressFigure(lastPermille);
    if (lastRemainingCs > 0) out += platform::Format(" %3dsec.", lastRemainingCs / 100);
    out += "\r";
  }
  console_.Out(out);
  console_.Flush();
  return 0;
}

std::int32_t ConsoleCallback::Progress(const std::int32_t* permille, const std::int32_t* remainingCs) {
  lastPermille = *permille;
  lastRemainingCs = *remainingCs;
  // A figure that the next one overwrites only makes sense on a terminal.
  if (quiet || lineOutput) return 0;
  std::string out = ProgressFigure(*permille);
  if (*remainingCs > 0) out += platform::Format(" %3dsec.", *remainingCs / 100 + 1);
  out += "\r";
  console_.Out(out);
  console_.Flush();
  return 0;
}

std::int32_t ConsoleCallback::BeginEntry(const engine::EntryRecord* entry, const std::int32_t* index,
                                         const std::int32_t* count) {
  if (quiet) return 0;
  // The name is an argument, never part of the format: a '%' in it shows as itself.
  std::string line = platform::Format("out %d/%d: ", *index + 1, *count) + platform::ShownStoredName(entry->name) + " (" +
                     FormatGrouped(entry->size) + " byte)";
  if (lineOutput) line += "\n";
  console_.Out(line);
  if (lineOutput) console_.Flush();
  return 0;
}

}  // namespace qhdec
