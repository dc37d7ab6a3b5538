/*
 * Shows a system message box with the given owner window, text, caption and style, and returns the
 * button the user chose.
 */
#include <windows.h>

#include "platform/message_box.h"

namespace platform {

int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, unsigned int style) {
  return MessageBoxA(static_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
}

}  // namespace platform
