// Starting other programs, pausing, and the raw command line of this one.
#pragma once

#include <string>

namespace platform {

// Starts the program file `applicationPath` (never searched for) with `commandLine` as its
// whole command line, shown normally, in a new process group, and waits for it without a
// time limit. False when it could not be started. The POSIX stand-in passes the words of
// the command line after the program name as the arguments.
bool RunProcessAndWait(const std::string& applicationPath, const std::string& commandLine);

// The program's command line as one text, program name included (GetCommandLineA). The
// POSIX stand-in rebuilds it from the arguments, quoting the program name when it holds a
// blank.
std::string RawCommandLine(int argc, char** argv);

// True on the Windows NT family (always on POSIX).
bool IsNtFamily();

void SleepMilliseconds(unsigned int milliseconds);

}  // namespace platform
