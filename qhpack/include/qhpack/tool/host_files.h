// What the tool asks of the file system about its inputs, and the names it stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qhpack {

enum class InputKind {
  kMissing,       // nothing by that name
  kRegular,       // a file (through links, if any)
  kFolder,        // a folder (through links, if any)
  kDanglingLink,  // a link that leads nowhere
  kFifo,
  kSocket,
  kDevice,
  kOther,
};

struct InputStatus {
  InputKind kind = InputKind::kMissing;
  bool viaLink = false;    // the name itself is a symbolic link
  std::int64_t size = 0;
  std::int64_t time = 0;   // modification time, seconds since 1970-01-01 00:00 UTC
  bool modeKnown = false;  // POSIX: the permission bits below are real
  std::uint32_t mode = 0;
};

// Looks at `path` without opening it: a FIFO, a socket or a device is never opened.
InputStatus ExamineInput(const std::string& path);

// The names in a folder, sorted by bytes; false when it cannot be read.
bool ListInputFolder(const std::string& path, std::vector<std::string>& names);

// `folder` and a name in it.
std::string JoinInputPath(const std::string& folder, const std::string& name);

// One name from the file system as stored (CP932); false when it has no CP932 form.
bool StoredComponent(const std::string& name, std::string& stored);

// The stored form of a path given on the command line: relative, '\' separated, with a
// drive, leading separators and "." parts removed, "x/.." pairs resolved and ".." parts
// that would climb above the start dropped, so that no stored name can point outside the
// folder a reader extracts into; empty when nothing is left ("." or "/"). False when a part
// has no CP932 form.
bool StoredNameOfArgument(const std::string& path, std::string& stored);

// A path or name as the console shows it.
std::string ShownPath(const std::string& path);

// True when standard output is a terminal.
bool OutputIsTerminal();

}  // namespace qhpack
