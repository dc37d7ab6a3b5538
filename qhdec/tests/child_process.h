// Runs a program as a child process with standard input from a file and its output
// captured in files, the way a user's shell or script would.
#pragma once

#include <string>
#include <vector>

namespace qhdec::testing {

struct ChildResult {
  bool started = false;
  int exitCode = -1;
  std::string out;  // standard output as the program wrote it, in CP932
  std::string err;  // standard error
};

// `program` is a native path; `arguments` are CP932 texts (converted for the system).
// `input` is written to `scratchFolder`/stdin.txt and given as standard input.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& input,
                     const std::string& scratchFolder);

}  // namespace qhdec::testing
