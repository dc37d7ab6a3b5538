// A private temporary folder per test, removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace enginetest {

class TempFolder {
 public:
  TempFolder() {
    std::random_device device;
    // The folder name carries one draw of std::random_device, and create_directories throws if the
    // folder cannot be made.
    path_ = std::filesystem::temp_directory_path() / ("engine-test-" + std::to_string(device()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps remove_all from throwing inside the destructor, so a failure
    // just leaves the folder behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = path_ / name;
    // This truncates any existing file of that name, and a failed open or write goes unreported
    // while the path is still returned.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace enginetest
