// A private folder for one test: named after the running test, made fresh, and removed with
// everything in it afterwards unless the test failed, so that what a failing test left
// behind can be read. The tests of a program run as separate processes side by side, so
// the test's own name (with a prefix naming the caller) keeps their folders apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qhtest {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// `folder` and `name` joined by the host's separator.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
  return folder + kSeparator + name;
}

// Removes `path` and everything below it. A link is removed, never followed.
void RemoveTree(const std::string& path);

class ScratchFolder {
 public:
  // The folder `<prefix><suite>_<test>` in the working folder. Its path is relative, as a
  // user's would be: names that a program derives from the paths it is given (stored names,
  // shown paths) stay short and the same on every machine.
  explicit ScratchFolder(const std::string& prefix = "scratch_");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // The same folder as an absolute path, for a program started in another folder or a
  // record that outlives the working folder.
  std::string FullPath() const;
  // `name` inside the folder; a '/' or '\\' in `name` is kept as written.
  std::string Path(const std::string& name) const { return JoinPath(path_, name); }

  // Writes `bytes` as the file `name` and returns its path (a failure fails the test).
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  // The file's bytes; empty when it cannot be read.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace qhtest
