// Runs the built qhdec as a process on archives made with the writer library.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/text.h"
#include "qhdec/formatting.h"
#include "qhdec/texts.h"
#include "qhpack/writer.h"
#include "testing/scratch_folder.h"

namespace qhdec::testing {

#if defined(_WIN32)
inline constexpr char kSep = '\\';
#else
inline constexpr char kSep = '/';
#endif

#if defined(_WIN32)
// The Windows console looks the same wherever its output goes.
inline constexpr bool kPlainOutput = false;
#else
// Into a file, as the tests capture it, the Linux program writes plain lines: no
// progress figures, and every entry line ends in a line feed.
inline constexpr bool kPlainOutput = true;
#endif

// A progress figure as the output carries it: none in plain output.
inline std::string Figure(const std::string& figure) { return kPlainOutput ? "" : figure; }
// What follows an "out n/m:" entry line.
inline std::string EntryEnd() { return kPlainOutput ? "\n" : ""; }

// The output folder as the run lines show it, with the separator the run appended.
inline std::string FolderShown(const std::string& folder) { return folder + kSep; }

// The qhdec program as the system names it.
inline std::string QhdecProgram() {
  std::string path = QHDEC_PROGRAM;
#if defined(_WIN32)
  if (!path.empty() && path[0] == '/') {  // a Unix path handed to a program under Wine
    for (char& c : path)
      if (c == '/') c = '\\';
    path = "Z:" + path;
  }
#endif
  return path;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

inline qhpack::Entry MakeEntry(std::string name, std::string_view data, std::int32_t time) {
  qhpack::Entry entry;
  entry.name = std::move(name);
  entry.data = Bytes(data);
  entry.time = time;
  return entry;
}

inline std::string ReadBytes(const std::string& path) {
  std::string out;
  std::FILE* f = platform::OpenFile(path, "rb");
  if (f == nullptr) return "<missing>";
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* f = platform::OpenFile(path, "wb");
  ASSERT_NE(f, nullptr) << path;
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

inline bool Exists(const std::string& path) {
  platform::FileStatus status;
  return platform::GetFileStatus(path, status);
}

inline std::int64_t ModifiedTime(const std::string& path) {
  platform::FileStatus status;
  return platform::GetFileStatus(path, status) ? status.modifiedTime : -1;
}

// A text of the test's sources (CP932 where it is Japanese) as the program prints it: host
// text (UTF-8 on POSIX, the same bytes on Windows).
inline std::string Host(const std::string& cp932) { return platform::Cp932ToHostLenient(cp932); }

// A stored name as a console line shows it ('/' between folders on POSIX).
inline std::string Shown(const std::string& cp932Name) { return platform::ShownStoredName(cp932Name); }

// The time taken and the speed differ from run to run.
inline std::string WithoutTiming(const std::string& text) {
  static const std::regex timing(R"(\d+\.\d\d( seconds, | )" + Host("\x95\x62") + R"(, )[\d,]+ byte)");
  return std::regex_replace(text, timing, "T$1R byte");
}

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<qhtest::ScratchFolder>("e2e_");
    folder_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  // A path inside the scratch folder: `relative` is written as in the tests' sources (CP932
  // text, '/' or '\\' between folders) and becomes a host path, as a stored name of the same
  // text is extracted to.
  std::string In(const std::string& relative) const {
#if defined(_WIN32)
    std::string host = relative;
    platform::cp932::NormaliseSeparators(host);  // 0x5C inside a character stays
#else
    const std::string host = platform::HostPathFromCp932(relative);
#endif
    return folder_ + kSep + host;
  }

  // Writes the archive and keeps its bytes for the expectations.
  std::string MakeArchive(const std::string& name, const std::vector<qhpack::Entry>& entries,
                          const qhpack::Options& options = {}) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(qhpack::WriteArchive(entries, options, bytes, &error)) << error;
    archive_.assign(bytes.begin(), bytes.end());
    const std::string path = In(name);
    WriteBytes(path, archive_);
    return path;
  }

  // Header field of the last archive made: the decoded size of the whole stream.
  std::int32_t TotalSize() const {
    const auto* b = reinterpret_cast<const unsigned char*>(archive_.data());
    return static_cast<std::int32_t>((std::uint32_t{b[8]} << 24) | (b[9] << 16) | (b[10] << 8) | b[11]);
  }
  std::string ArchiveSize() const { return FormatGrouped(static_cast<std::int32_t>(archive_.size())); }

  // The progress figure that a chunk starting at `position` shows on a terminal.
  std::string TerminalProgressAt(std::int64_t position) const {
    const auto permille = static_cast<std::int32_t>(static_cast<double>(position) / TotalSize() * 1000.0 + 0.5);
    return platform::Format(" %3d.%1d%%\r", permille / 10, permille % 10);
  }
  // The same as the output carries it (none in plain output).
  std::string ProgressAt(std::int64_t position) const { return kPlainOutput ? "" : TerminalProgressAt(position); }

  ChildResult Qhdec(const std::vector<std::string>& arguments, const std::string& input = "") {
    ChildResult result = RunChild(QhdecProgram(), arguments, input, folder_);
    EXPECT_TRUE(result.started);
    return result;
  }

  // What the program printed after its banner (which every run starts with).
  static std::string Body(const ChildResult& result) {
    const std::string banner = std::string(platform::HostMessage(kBanner)) + "\n";
    EXPECT_EQ(result.out.substr(0, banner.size()), banner);
    return WithoutTiming(result.out.substr(std::min(banner.size(), result.out.size())));
  }

  std::unique_ptr<qhtest::ScratchFolder> scratch_;
  std::string folder_;
  std::string archive_;
};

}  // namespace qhdec::testing
