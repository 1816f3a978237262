// The generated data, file by file, is exactly the data the show was made with: a change to a
// generator that alters a single byte of a texture, mesh or the music shows here first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// "hash  name" lines, as sha256sum writes them.
std::map<std::string, std::string> ReadHashes(const std::string& path) {
  std::map<std::string, std::string> hashes;
  std::ifstream list(path);
  std::string hash;
  std::string name;
  while (list >> hash >> name) hashes[name] = hash;
  return hashes;
}

TEST(DataHashes, EveryGeneratedFileIsTheListedOne) {
  const fs::path data = fs::path(MORVANE_EXECUTABLE).parent_path() / "Data";
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  std::vector<std::string> arguments;
  for (const std::string& file : files) arguments.push_back((data / file).string());
  const std::string output = test_support::TempPath("data.sha256");
  const test_support::ProgramEnd end = test_support::RunProgram(
      "sha256sum", arguments, {}, std::chrono::seconds(60), output);
  ASSERT_EQ(test_support::Describe(end), "exit status 0") << end.errors;

  std::map<std::string, std::string> made;
  for (const auto& [path, hash] : ReadHashes(output)) {
    made[fs::path(path).filename().string()] = hash;
  }
  const auto listed =
      ReadHashes(std::string(MORVANE_SOURCE_DIR) + "/tests/golden/data.sha256");
  // A changed, missing or new file: after a deliberate change, tests/golden/update-data-hashes.sh.
  EXPECT_EQ(made, listed);
}

}  // namespace
