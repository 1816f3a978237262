#include "support/temp_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace test_support {
namespace {

// Each test process keeps its files in a folder of its own, removed when the process ends, so
// that runs leave nothing behind. A forked child that exits leaves it to its parent.
class ScratchFolder {
 public:
  ScratchFolder()
      : owner_(getpid()),
        path_(::testing::TempDir() + "morvane_" + std::to_string(owner_) + "/") {
    std::error_code ignored;
    std::filesystem::create_directories(path_, ignored);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (getpid() == owner_) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  pid_t owner_;
  std::string path_;
};

}  // namespace

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::string TempPath(const std::string& name) {
  static const ScratchFolder folder;
  static int counter = 0;
  return folder.Path() + std::to_string(++counter) + "_" + name;
}

}  // namespace test_support
