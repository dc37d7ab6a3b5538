// Modal dialogs from the program's resources, and a message box with the system's default
// caption. The POSIX stand-in shows the console text and reads the answer from standard
// input.
#pragma once

#include <string>

namespace platform {

// Shows dialog `resourceId` of the program with no owner window. Its procedure ends the
// dialog with the id of push button 1 (OK) or 2 (Cancel, also the close box) and leaves
// every other message to the system. Returns that id, or -1 when the dialog cannot be
// shown. On POSIX: prints `consoleText` and asks "[o]k/[c]ancel"; end of input cancels.
int ShowModalDialog(int resourceId, const std::string& consoleText);

// MessageBoxA with a null caption: the system's default caption.
int ShowMessageBoxDefaultCaption(void* owner, const std::string& text, unsigned int style);

}  // namespace platform
