// Writes the seed corpora: <folder>/<target>/<seed>, one file per seed, for the fuzz script.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "seed_corpus.h"
#include "support/temp_files.h"

int main(int argc, char** argv) {
  // Exactly one argument is taken: the root folder. Each target's seeds go into a subfolder named
  // after that target.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 1;
  }
  for (const SeedSet& set : AllSeeds()) {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / set.target;
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, and a folder that already
    // exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.message().c_str());
      return 1;
    }
    for (const Seed& seed : set.seeds) {
      // Only an accepted seed must have bytes. A refused or either seed may be empty and is still
      // written out.
      if (seed.bytes.empty() && seed.outcome == SeedOutcome::Accepted) {
        std::fprintf(stderr, "seed %s/%s came out empty\n", set.target.c_str(), seed.name.c_str());
        return 1;
      }
      if (!test_support::WriteBytes((folder / seed.name).string(), seed.bytes)) {
        std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name.c_str());
        return 1;
      }
    }
    std::printf("%-10s %zu seeds\n", set.target.c_str(), set.seeds.size());
  }
  return 0;
}
