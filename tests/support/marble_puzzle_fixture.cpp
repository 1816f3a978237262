#include "support/marble_puzzle_fixture.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "scenes/marble_puzzle_search.h"
#include "scenes/marble_puzzle_state.h"
#include "scenes/shared_random.h"

namespace puzzle_test {

// --- The shared generator ---------------------------------------------------------------------

void GeneratorAsAtMarbleInit() {
  SeedSharedRandom(1);
  for (int i = 0; i < 9000; ++i) DrawSharedRandom();
}

std::vector<int> DrawsFrom(std::uint32_t seed, int count) {
  SeedSharedRandom(seed);
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(DrawSharedRandom());
  SeedSharedRandom(seed);
  return draws;
}

std::uint32_t FindSeed(int count, const std::function<bool(const std::vector<int>&)>& wanted) {
  for (std::uint32_t seed = 1; seed < 10000000u; ++seed) {
    if (wanted(DrawsFrom(seed, count))) return seed;
  }
  ADD_FAILURE() << "no seed gives the draws wanted";
  return 1;
}

std::uint32_t StateAfter(std::uint32_t seed, int draws) {
  std::uint32_t state = seed;
  for (int i = 0; i < draws; ++i) state = state * 214013u + 2531011u;
  return state;
}

int DrawsTakenBy(std::uint32_t seed, const std::function<void()>& action) {
  constexpr int kWindow = 4;
  constexpr int kLongest = 200000;
  const std::vector<int> reference = DrawsFrom(seed, kLongest + kWindow);
  SeedSharedRandom(seed);
  action();
  std::vector<int> next;
  for (int i = 0; i < kWindow; ++i) next.push_back(DrawSharedRandom());
  for (int taken = 0; taken < kLongest; ++taken) {
    if (std::equal(next.begin(), next.end(), reference.begin() + taken)) return taken;
  }
  ADD_FAILURE() << "the generator left the sequence of its seed";
  return -1;
}

// --- Boards -----------------------------------------------------------------------------------

void FillBoard(MarblePuzzle::Cell* board, const Rows& rows) {
  for (int i = 0; i < MarblePuzzle::kCells; ++i) board[i] = 0;
  for (const auto& [row, cells] : rows) {
    for (int c = 0; c < 5; ++c) board[5 * row + c] = static_cast<MarblePuzzle::Cell>(cells[c]);
  }
}

Row RowOf(const MarblePuzzle::Cell* board, int row) {
  Row cells{};
  for (int c = 0; c < 5; ++c) cells[c] = board[5 * row + c];
  return cells;
}

namespace {

std::string BoardText(const MarblePuzzle::Cell* board) {
  std::ostringstream text;
  for (int r = 0; r < 11; ++r) {
    text << "\n  row " << r << ":";
    for (int c = 0; c < 5; ++c) text << ' ' << static_cast<int>(board[5 * r + c]);
  }
  return text.str();
}

}  // namespace

::testing::AssertionResult BoardIs(const MarblePuzzle::Cell* board, const Rows& rows) {
  MarblePuzzle::Cell expected[MarblePuzzle::kCells];
  FillBoard(expected, rows);
  if (std::memcmp(board, expected, MarblePuzzle::kCells) == 0) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "board is" << BoardText(board) << "\nexpected" << BoardText(expected);
}

void PuzzleTest::SetUp() {
  MarblePuzzle::ResetMarblePuzzleStateForTesting();
  SeedSharedRandom(1);
  board = MarblePuzzle::Create();
}

void PuzzleTest::TearDown() {
  MarblePuzzle::Destroy(board);
  MarblePuzzle::SetSearchObserverForTesting(nullptr, nullptr);
  MarblePuzzle::ResetMarblePuzzleStateForTesting();
  SeedSharedRandom(1);
}

}  // namespace puzzle_test
