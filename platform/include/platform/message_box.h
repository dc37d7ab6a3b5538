// Message boxes. Style flags and answers keep the Win32 values, so the Windows side passes
// them through unchanged. Texts are CP932, as a Windows box holds them. The POSIX stand-in
// writes caption and text to standard error as host text and, for a box with a choice, reads
// the answer from standard input.
#pragma once

#include <string>

namespace platform {

enum MessageBoxStyle : unsigned int {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNoCancel = 0x3,
  kMbYesNo = 0x4,
  kMbIconError = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconWarning = 0x30,
  kMbIconInformation = 0x40,
};

enum MessageBoxAnswer : int {
  kIdFailed = 0,  // the box could not be shown (MessageBoxA may also give -1 under Wine)
  kIdOk = 1,
  kIdCancel = 2,
  kIdYes = 6,
  kIdNo = 7,
};

// `owner` is a window handle on Windows (may be null) and ignored on POSIX.
int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, unsigned int style);

}  // namespace platform
