#include "platform/console.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace platform {

int ShowMessageBox(void*, const std::string& text, const std::string& caption, unsigned int style) {
  // A box's texts are the programs' CP932 texts; the console shows host text.
  ConsoleErr(Cp932ToHostLenient("[" + caption + "]\n" + text + "\n"));
  const unsigned int buttons = style & 0xF;
  if (buttons == kMbOk) return kIdOk;
  const char* prompt = buttons == kMbOkCancel ? "[o]k/[c]ancel" : buttons == kMbYesNo ? "[y]es/[n]o" : "[y]es/[n]o/[c]ancel";
  ConsoleErr(std::string(prompt) + ": ");
  std::string answer;
  const bool got = ReadConsoleLine(answer, 80, false);
  const char c = answer.empty() ? '\0' : answer[0];
  // End of input chooses the safe answer: cancel where there is one, otherwise no.
  switch (buttons) {
    case kMbOkCancel:
      return got && (c == 'o' || c == 'O') ? kIdOk : kIdCancel;
    case kMbYesNo:
      return got && (c == 'y' || c == 'Y') ? kIdYes : kIdNo;
    default:
      if (!got) return kIdCancel;
      return (c == 'y' || c == 'Y') ? kIdYes : (c == 'n' || c == 'N') ? kIdNo : kIdCancel;
  }
}

}  // namespace platform
