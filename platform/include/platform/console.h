// Console text in and out: host text both ways, unchanged. Message catalogues hand out
// host text (HostMessage), names shown pass ShownText or ShownStoredName first.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes host text to standard output / standard error (no line feed added).
void ConsoleOut(std::string_view text);
void ConsoleErr(std::string_view text);
void ConsoleFlush();

// Whether standard output is a terminal now.
bool StdoutIsTerminal();

// Reads one line from standard input the way fgets does into a buffer of `capacity`
// bytes: at most capacity - 1 bytes of the line are taken, the rest stays for the next
// read; one trailing line feed is removed. With `hidden`, typed characters are not shown
// when standard input is a terminal. Returns false when nothing could be read (end of
// input); `line` is then empty. The line is the raw host bytes typed. While echo is off, an
// interrupt, termination or hang-up signal and the program's exit turn it on again.
bool ReadConsoleLine(std::string& line, size_t capacity, bool hidden);

// Waits until one character can be read from standard input (or input has ended).
void WaitForKey();

}  // namespace platform
