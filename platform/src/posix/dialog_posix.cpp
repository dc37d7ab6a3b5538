#include "platform/console.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/text.h"

namespace platform {

int ShowModalDialog(int, const std::string& consoleText) {
  ConsoleErr(Cp932ToHostLenient(consoleText) + "\n[o]k/[c]ancel: ");  // CP932 text, as a dialog holds it
  std::string answer;
  if (!ReadConsoleLine(answer, 80, false)) return kIdCancel;
  return !answer.empty() && (answer[0] == 'o' || answer[0] == 'O') ? kIdOk : kIdCancel;
}

int ShowMessageBoxDefaultCaption(void* owner, const std::string& text, unsigned int style) {
  // Supplies "Error" as the caption for callers that give none.
  return ShowMessageBox(owner, text, "Error", style);
}

}  // namespace platform
