/*
 * Shows modal windows from the program's own resources or from the system: a confirm dialog that
 * ends on OK or Cancel, and a message box with the system's default caption.
 */
#include <windows.h>

#include "platform/dialog.h"

namespace platform {
namespace {

INT_PTR CALLBACK ConfirmProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam);
    if (id == IDOK || id == IDCANCEL) {
      // The button ID becomes DialogBoxParamA's return value, so callers see IDOK or IDCANCEL.
      EndDialog(dialog, id);
      return TRUE;
    }
  }
  // Any other message falls through to the system's default dialog handling.
  return FALSE;
}

}  // namespace

// The text argument is not used here; the dialog shows what its resource defines.
int ShowModalDialog(int resourceId, const std::string&) {
  return static_cast<int>(
      DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resourceId), nullptr, ConfirmProcedure, 0));
}

int ShowMessageBoxDefaultCaption(void* owner, const std::string& text, unsigned int style) {
  return MessageBoxA(static_cast<HWND>(owner), text.c_str(), nullptr, style);
}

}  // namespace platform
