// The listing as one JSON document on standard output (-l --json):
//   {"archives":[{"path":...,"entries":N,"size":TOTAL,
//                 "files":[{"name":...,"size":N,"time":SECONDS,"time_utc":"...Z"}]}]}
// A name that does not convert to UTF-8 shows its unconvertible bytes as "\xHH" and
// carries "name_hex", the stored bytes in hexadecimal; a path that is not UTF-8 likewise
// carries "path_hex".
#pragma once

#include <string>

#include "engine/archive.h"
#include "qhdec/console.h"
#include "qhdec/name_pattern.h"

namespace qhdec {

class JsonListing {
 public:
  explicit JsonListing(Console& console) : console_(console) {}
  // Writes the document's opening.
  void Begin();
  // One archive that opened: its path as given on the command line, and the entries the
  // filter takes.
  void Archive(const std::string& archivePath, const engine::Directory& directory, std::int64_t totalSize,
               const NameFilter& filter);
  // Closes the document (also when no archive could be listed).
  void End();

 private:
  Console& console_;
  bool first_ = true;
};

}  // namespace qhdec
