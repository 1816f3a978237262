#include "support/temp_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace test_support {

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::string TempPath(const std::string& name) {
  static int counter = 0;
  return ::testing::TempDir() + "morvane_" + std::to_string(getpid()) + "_" +
         std::to_string(++counter) + "_" + name;
}

}  // namespace test_support
