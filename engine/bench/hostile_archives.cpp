// Writes the hostile archives whose cost the benchmark measures with qhdec -l and -t:
//   engine_hostile_archives FOLDER
// huge_directory.qh1  a header promising a 2 GB directory the stream does not hold
// many_entries.qh1    a true 450 MB directory: 50 million empty entries from one match
// huge_entry.qh1      one entry promising 2 GB that the stream does not hold
#include <cstdio>
#include <string>
#include <vector>

#include "hostile_archives.h"

namespace {

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: engine_hostile_archives FOLDER\n");
    return 1;
  }
  namespace hostile = enginetest::hostile;
  const std::string folder = std::string(argv[1]) + "/";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } files[] = {
      {"huge_directory.qh1", hostile::HugeDirectoryPromise(0x7FFFFFFF)},
      {"many_entries.qh1", hostile::ManyEmptyEntries(50000000)},
      {"huge_entry.qh1", hostile::HugeEntry(0x7FFFFFFF - 10)},
  };
  for (const auto& f : files) {
    if (!Write(folder + f.name, f.bytes)) {
      std::fprintf(stderr, "cannot write %s%s\n", folder.c_str(), f.name);
      return 1;
    }
    std::printf("%s%s %zu bytes\n", folder.c_str(), f.name, f.bytes.size());
  }
  return 0;
}
