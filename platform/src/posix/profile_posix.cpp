// A minimal profile-file stand-in: "[section]" headers and the lines under them.
#include <strings.h>

#include <fstream>

#include "platform/profile.h"

namespace platform {
namespace {

// A trailing CR is dropped so CRLF and LF files read the same; a missing file gives no lines.
std::vector<std::string> ReadLines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool IsHeader(const std::string& line, std::string* name) {
  // A header is any line starting with '[' that contains a ']'. The name is what lies between
  // them, and text after the ']' is ignored.
  if (line.size() < 2 || line.front() != '[') return false;
  const size_t close = line.find(']');
  if (close == std::string::npos) return false;
  if (name) *name = line.substr(1, close - 1);
  return true;
}

// Index of the section header, or lines.size() when missing.
size_t FindSection(const std::vector<std::string>& lines, const std::string& section) {
  std::string name;
  for (size_t i = 0; i < lines.size(); ++i)
    if (IsHeader(lines[i], &name) && strcasecmp(name.c_str(), section.c_str()) == 0) return i;
  return lines.size();
}

size_t SectionEnd(const std::vector<std::string>& lines, size_t header) {
  size_t i = header + 1;
  while (i < lines.size() && !IsHeader(lines[i], nullptr)) ++i;
  return i;
}

}  // namespace

bool ReadProfileSection(const std::string& file, const std::string& section, std::size_t,
                        std::vector<std::string>& lines) {
  lines.clear();
  const std::vector<std::string> all = ReadLines(file);
  const size_t header = FindSection(all, section);
  // A missing section is not an error: it gives no lines and true.
  if (header == all.size()) return true;
  // Blank lines inside the section are dropped.
  for (size_t i = header + 1; i < SectionEnd(all, header); ++i)
    if (!all[i].empty()) lines.push_back(all[i]);
  return true;
}

bool WriteProfileSection(const std::string& file, const std::string& section, const std::vector<std::string>& lines) {
  std::vector<std::string> all = ReadLines(file);
  size_t header = FindSection(all, section);
  // A new section goes at the end; header then indexes the header line just appended, so the
  // insert below lands after it.
  if (header == all.size()) {
    all.push_back("[" + section + "]");
  } else {
    // An existing section's body is replaced, and its header keeps its original spelling.
    all.erase(all.begin() + static_cast<std::ptrdiff_t>(header) + 1,
              all.begin() + static_cast<std::ptrdiff_t>(SectionEnd(all, header)));
  }
  all.insert(all.begin() + static_cast<std::ptrdiff_t>(header) + 1, lines.begin(), lines.end());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  // The whole file is rewritten with CRLF line ends. It returns true only if every write
  // succeeded.
  for (const std::string& line : all) out << line << "\r\n";
  return static_cast<bool>(out);
}

// Nothing is cached, so there is nothing to flush.
void FlushProfileCache(const std::string&) {}

}  // namespace platform
