// The command line of the qhpack tool.
#pragma once

#include <string>
#include <vector>

namespace qhpack {

struct PackCommand {
  std::string archive;             // the first argument that is not an option
  std::vector<std::string> paths;  // the others: files and folders to store
  std::string password;            // from -pPASS
  bool askPassword = false;        // a bare -p: ask for it without showing it
  std::string stubPath;            // from -sSTUB: make a self-extracting program
  bool japanese = false;           // -j
  std::string illegalOption;       // set when an argument is not a known option
};

// Options may stand anywhere; only the character after '-' decides, as in the kit's other
// programs. Every path is taken with '/' turned into '\' (never a double-byte character's
// second byte in CP932). Returns false for an illegal option (named in illegalOption).
bool ParsePackCommand(const std::vector<std::string>& arguments, PackCommand& command);

}  // namespace qhpack
