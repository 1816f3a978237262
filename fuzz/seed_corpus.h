// Small inputs to start each fuzz target from, made in code: valid files of the kinds the show
// reads, and a few damaged ones. The fuzz script writes them out as corpora; the replay test
// runs them through the targets in every ordinary test run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class SeedOutcome { Accepted, Refused, Either };

struct Seed {
  std::string name;  // its file name in the corpus folder
  std::vector<std::uint8_t> bytes;
  SeedOutcome outcome;  // what the loader must make of it
};

struct SeedSet {
  std::string target;  // a fuzz target's name
  std::vector<Seed> seeds;
};

std::vector<SeedSet> AllSeeds();
