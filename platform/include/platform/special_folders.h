// Folders of the system. Empty when a folder cannot be had. The POSIX stand-in takes them
// from the environment variables QH_WINDOWS_DIR, QH_SYSTEM_DIR and QH_PROGRAMS_DIR.
#pragma once

#include <string>

namespace platform {

std::string WindowsFolder();        // GetWindowsDirectoryA
std::string SystemFolder();         // GetSystemDirectoryA
std::string ProgramsMenuFolder();   // the current user's Start Menu programs folder

}  // namespace platform
