// A private working folder for targets whose input names files: the process moves into
// a fresh folder under /tmp, and the one file that inputs may name lives there.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

inline std::string& SandboxFolder() {
  static std::string folder;
  return folder;
}

inline void RemoveSandbox() {
  if (SandboxFolder().empty()) return;
  std::remove((SandboxFolder() + "/fz").c_str());
  rmdir(SandboxFolder().c_str());
}

// Call once, before the first input.
inline void EnterSandbox() {
  // Memory-backed where possible: the response-file rewrite flushes to disk every time.
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/qh-fuzz-XXXXXX" : "/tmp/qh-fuzz-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr || chdir(name.data()) != 0) {
    std::perror("fuzz sandbox");
    std::abort();
  }
  SandboxFolder() = name.data();
  std::atexit(RemoveSandbox);
}

// Every '@' gets "fz" behind it, so a response-file operand can only name the file "fz"
// of the sandbox (or a path below it, which cannot exist: "fz" is a file). Nothing that
// an input says can reach a file outside the sandbox.
inline std::string ConfineResponseOperands(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    out += c;
    if (c == '@') out += "fz";
  }
  return out;
}

// Replaces the sandbox's response file with `content`.
inline void WriteResponseFile(const std::string& content) {
  std::FILE* f = std::fopen("fz", "wb");
  if (f == nullptr) std::abort();
  if (!content.empty() && std::fwrite(content.data(), 1, content.size(), f) != content.size()) std::abort();
  std::fclose(f);
}

inline std::string ReadResponseFile() {
  std::string content;
  std::FILE* f = std::fopen("fz", "rb");
  if (f == nullptr) return content;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
  std::fclose(f);
  return content;
}

}  // namespace fuzz
