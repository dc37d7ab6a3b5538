// Scratch folders, files and captured console output for the tests that run the tool.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "qhpack/tool/pack_run.h"
#include "platform/directory_listing.h"
#include "platform/files.h"
#include "testing/scratch_folder.h"

namespace qhpack {

inline std::string Join(const std::string& folder, const std::string& name) { return qhtest::JoinPath(folder, name); }

// A scratch folder for each test (see testing/scratch_folder.h), and the files in it.
class ToolRun : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<qhtest::ScratchFolder>("qhpack_tool_test_");
    root_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }

  static void WriteFile(const std::string& path, const std::string& content, std::int64_t time = 86400) {
    std::FILE* f = platform::OpenFile(path, "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    ASSERT_TRUE(platform::SetFileTimes(path, time)) << path;
  }

  static std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::vector<std::uint8_t> data;
    std::FILE* f = platform::OpenFile(path, "rb");
    if (!f) return data;
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    return data;
  }
  static std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
  }

  static std::vector<std::string> Names(const std::string& folder) {
    std::vector<platform::FolderItem> items;
    platform::ListFolder(folder, items);
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    return names;
  }

  std::string Path(const std::string& relative) const { return Join(root_, relative); }

  std::unique_ptr<qhtest::ScratchFolder> scratch_;
  std::string root_;
};

#if !defined(_WIN32)
// RunPack with standard output and standard error caught in files (so not a terminal).
struct CapturedRun {
  int status = -1;
  std::string out, err;
};

inline std::string ReadAll(std::FILE* f) {
  std::string text;
  std::rewind(f);
  int c;
  while ((c = std::fgetc(f)) != EOF) text.push_back(static_cast<char>(c));
  std::fclose(f);
  return text;
}

inline CapturedRun RunCaptured(const std::vector<std::string>& arguments) {
  CapturedRun run;
  std::fflush(stdout);
  std::fflush(stderr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int savedOut = dup(1), savedErr = dup(2);
  dup2(fileno(out), 1);
  dup2(fileno(err), 2);
  run.status = RunPack(arguments);
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(savedOut, 1);
  dup2(savedErr, 2);
  close(savedOut);
  close(savedErr);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}
#endif

}  // namespace qhpack
