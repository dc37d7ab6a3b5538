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

}  // namespace

void ConsoleCallback::Message(const char* text, const std::int32_t* code) {
  console_.Out(platform::Format("Message(%d):\n", *code) + text + "\n");
}

void ConsoleCallback::Information(const char* text, const std::int32_t* code) {
  console_.Out(platform::Format("Information(%d):\n", *code) + text + "\n");
}

std::int32_t ConsoleCallback::Question(const char* text, const std::int32_t* code) {
  console_.Out(platform::Format("Question(%d):\n", *code) + text + " [y/n]:");
  if (allYes) {
    console_.Out("All YES.\n");
    return 0;
  }
  std::string answer;
  // An answer that cannot be read (end of input) is no: nothing happens unasked.
  if (!console_.ReadLine(answer, kAnswerCapacity, false)) {
    console_.Out("\n");
    return 1;
  }
  return !answer.empty() && (answer[0] == 'n' || answer[0] == 'N') ? 1 : 0;
}

const char* ConsoleCallback::InputPassword(const char* text, const std::int32_t* code) {
  if (password) return password->c_str();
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
  std::string out(text);
  out += "\n";
  if (lastPermille > 0) {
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
  std::string out = ProgressFigure(*permille);
  if (*remainingCs > 0) out += platform::Format(" %3dsec.", *remainingCs / 100 + 1);
  out += "\r";
  console_.Out(out);
  console_.Flush();
  return 0;
}

std::int32_t ConsoleCallback::BeginEntry(const engine::EntryRecord* entry, const std::int32_t* index,
                                         const std::int32_t* count) {
  // The name is an argument, never part of the format: a '%' in it shows as itself.
  console_.Out(platform::Format("out %d/%d: ", *index + 1, *count) + platform::ShownStoredName(entry->name) + " (" +
               FormatGrouped(entry->size) + " byte)");
  return 0;
}

}  // namespace qhdec
