/*
 * Holds the English message texts and `EngineText`, which picks English or Japanese by the global
 * `Language` and converts the CP932 result to host text. Some texts contain one %s, for a file
 * name or a byte count, which the caller fills in. An unknown code gives null from either
 * catalogue.
 */
#include "engine/language.h"
#include "engine/messages.h"
#include "messages_ja.h"
#include "platform/text.h"

namespace engine {

namespace {

const char* EnglishText(std::int32_t code) {
  switch (code) {
    case code::kPasswordEmpty:
      return "Password was not be input.\nProcess can not continue. Thus stopped.";
    case code::kPasswordMismatch:
      return "Password is not match !\nProcess can not continue. Thus stopped.";
    case code::kCannotOpen:
      return "File(%s) cannot be opened(fopen)\nProcess can not continue. Thus stopped.";
    case code::kCannotRead:
      return "File(%s) cannot be opened(fread)\nProcess can not continue. Thus stopped.";
    case code::kNotArchive:
      return "This file(%s) is not QH-compressed file.\nProcess can not continue. Thus stopped.";
    case code::kNoMemory:
      // Here %s takes the byte count, already formatted as text, and not a file name.
      return "Memory is scarce. Needs %s bytes to extract.\nProcess can not continue. Thus stopped.";
    case code::kPastEnd:
      // Both decoding-error texts also state that no files were made.
      return "Data in input file is extraordinary.\na code exists over  area.\n"
             "Process can not continue. Thus stopped. And did not make any files.";
    case code::kBadReference:
      return "Data in input file is extraordinary.\na data refer a data(s) which does not exist.\n"
             "Process can not continue. Thus stopped. And did not make any files.";
    case code::kInconsistent:
      return "Data in input file(%s) is extraordinary.\nits header or directory is inconsistent.\n"
             "Process can not continue. Thus stopped.";
    case code::kPasswordPrompt:
      return "Please input password.";
    default:
      return nullptr;
  }
}

}  // namespace

// The catalogues are CP932; the console and the callbacks take host text.
const char* EngineText(std::int32_t code) {
  // `Language` is read on every call, so a change to it takes effect from the next message onward.
  return platform::HostMessage(Language == kJapanese ? JapaneseText(code) : EnglishText(code));
}

}  // namespace engine
