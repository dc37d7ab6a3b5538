// Writing qh1 archives.
//
// An archive is built in memory from a list of entries and either handed back as bytes or
// written to a file. Names are CP932 byte strings with '\' between folders; they are stored
// as given (only a zero byte, which would end the name early, is refused), so callers that
// take names from outside decide themselves what they accept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qhpack {

struct Entry {
  std::string name;                // CP932, '\' separated, no zero byte
  std::vector<std::uint8_t> data;  // the entry's bytes
  std::int32_t time = 0;           // modification time, seconds since 1970-01-01 00:00 UTC
};

struct Options {
  // Empty: no password. Otherwise the stream is scrambled with the key derived from these
  // bytes and the header carries the check byte. Scrambling hides the data from a casual
  // look only; it is not encryption.
  std::string password;
  // Empty: a plain archive. Otherwise the output is these bytes (the extractor program),
  // then the archive, then a 4-byte big-endian trailer holding the archive's length.
  std::vector<std::uint8_t> sfxStub;
  // Every byte as a literal token, no matches (for tests of the decoder's literal path).
  bool literalsOnly = false;
};

// Builds the archive (or self-extracting program) into `out`, replacing its contents.
// False on failure, with a reason in `error` when it is not null; `out` is then empty.
// Fails for: a name containing a zero byte, a password containing a zero byte, an entry or
// a total (directory plus data) larger than 2^31 - 1 bytes, an archive larger than the
// trailer can describe.
bool WriteArchive(const std::vector<Entry>& entries, const Options& options,
                  std::vector<std::uint8_t>& out, std::string* error);

// WriteArchive, then the bytes into the file `path` (CP932 path). The bytes go to a
// temporary file in the same folder that replaces `path` only once it is complete, so a
// failure never leaves a partial archive behind and never harms an existing file of that
// name.
bool WriteArchiveFile(const std::string& path, const std::vector<Entry>& entries,
                      const Options& options, std::string* error);

}  // namespace qhpack
