// Helpers for the marble puzzle tests: the shared generator (seeds with wanted draws, counting
// the draws an action takes), boards written row by row, and a fixture that starts every test
// from the puzzle's start state.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "scenes/marble_puzzle.h"

namespace puzzle_test {

// --- The shared generator ---------------------------------------------------------------------

// The generator as the show leaves it for Marble's Init: ZwartEnWit's Init took 9000 draws from
// the start state 1.
void GeneratorAsAtMarbleInit();

// The first count draws after seeding with seed; the generator is left seeded with seed.
std::vector<int> DrawsFrom(std::uint32_t seed, int count);

// The first seed from 1 on whose first count draws satisfy wanted.
std::uint32_t FindSeed(int count, const std::function<bool(const std::vector<int>&)>& wanted);

// The generator's state after draws draws from seed (seeding with it carries on from there).
std::uint32_t StateAfter(std::uint32_t seed, int draws);

// How many draws action takes when the generator is seeded with seed just before it.
int DrawsTakenBy(std::uint32_t seed, const std::function<void()>& action);

// --- Boards -----------------------------------------------------------------------------------

using Row = std::array<int, 5>;
using Rows = std::map<int, Row>;  // row number -> its five cells; rows not named are empty

void FillBoard(MarblePuzzle::Cell* board, const Rows& rows);
Row RowOf(const MarblePuzzle::Cell* board, int row);
// Equal to rows, every other cell empty.
::testing::AssertionResult BoardIs(const MarblePuzzle::Cell* board, const Rows& rows);

// Every test starts from the start state and a board made by Create from the seed 1, and puts
// the state, the generator and the search observer back afterwards.
class PuzzleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MarblePuzzle::Cell* board = nullptr;
};

}  // namespace puzzle_test
