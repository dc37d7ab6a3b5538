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
  bool quiet = false;              // -q: no progress, entry lines or summary
  bool force = false;              // -f: a file that is not a qh1 archive may be replaced
  int level = 0;                   // -1 ... -9; 0: the default
  int threads = 0;                 // --threads=N; 0: the default
  bool help = false;               // --help
  bool version = false;            // --version
  std::string illegalOption;       // set when an argument is not a known option
};

// Options may stand anywhere; for the one-letter options only the character after '-'
// decides, as in the kit's other programs. Paths are taken as given, byte for byte.
// Returns false for an illegal option (named in illegalOption).
bool ParsePackCommand(const std::vector<std::string>& arguments, PackCommand& command);

}  // namespace qhpack
