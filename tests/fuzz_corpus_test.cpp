// Every fuzz seed through its target, so that each ordinary test run replays the corpora: the
// valid seeds must load, the damaged ones must be refused, and no seed may break a promise
// (which aborts).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fuzz_targets.h"
#include "seed_corpus.h"

namespace {

const FuzzTarget* FindTarget(const std::string& name) {
  for (const FuzzTarget& target : FuzzTargets()) {
    if (name == target.name) return &target;
  }
  return nullptr;
}

TEST(FuzzCorpusTest, EveryTargetHasValidAndDamagedSeedsWithDistinctNames) {
  const std::vector<SeedSet> sets = AllSeeds();
  ASSERT_EQ(sets.size(), FuzzTargets().size());
  for (const SeedSet& set : sets) {
    SCOPED_TRACE(set.target);
    EXPECT_NE(FindTarget(set.target), nullptr);
    std::set<std::string> names;
    bool anyValid = false;
    bool anyDamaged = false;
    for (const Seed& seed : set.seeds) {
      EXPECT_TRUE(names.insert(seed.name).second) << seed.name;
      anyValid |= seed.outcome == SeedOutcome::Accepted;
      anyDamaged |= seed.outcome != SeedOutcome::Accepted;
    }
    EXPECT_TRUE(anyValid);
    EXPECT_TRUE(anyDamaged);
  }
}

TEST(FuzzCorpusTest, EverySeedLoadsOrIsRefusedAsExpected) {
  for (const SeedSet& set : AllSeeds()) {
    const FuzzTarget* target = FindTarget(set.target);
    ASSERT_NE(target, nullptr) << set.target;
    for (const Seed& seed : set.seeds) {
      SCOPED_TRACE(set.target + "/" + seed.name);
      const bool accepted = target->accepts(seed.bytes.data(), seed.bytes.size());
      if (seed.outcome != SeedOutcome::Either) {
        EXPECT_EQ(accepted, seed.outcome == SeedOutcome::Accepted);
      }
      EXPECT_EQ(target->fuzz(seed.bytes.data(), seed.bytes.size()), 0);
    }
  }
}

TEST(FuzzCorpusTest, EmptyAndOneByteInputsAreRefused) {
  const std::uint8_t byte = 0x42;
  for (const FuzzTarget& target : FuzzTargets()) {
    SCOPED_TRACE(target.name);
    EXPECT_FALSE(target.accepts(&byte, 0));
    EXPECT_FALSE(target.accepts(&byte, 1));
  }
}

}  // namespace
