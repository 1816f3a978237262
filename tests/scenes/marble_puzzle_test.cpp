// MarblePuzzle: the first board in the show's order, the moves with their refusals and
// left-behind copies, matches, collapses and cascade scores, the search's order, discount and
// pruning, and the steps of play with their pause, spawning and pending matches.
#include "scenes/marble_puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "scenes/marble_puzzle_rules.h"
#include "scenes/marble_puzzle_search.h"
#include "scenes/marble_puzzle_state.h"
#include "scenes/shared_random.h"
#include "support/marble_puzzle_fixture.h"

namespace {

using namespace MarblePuzzle;
using puzzle_test::BoardIs;
using puzzle_test::DrawsFrom;
using puzzle_test::DrawsTakenBy;
using puzzle_test::FillBoard;
using puzzle_test::FindSeed;
using puzzle_test::Row;
using puzzle_test::RowOf;
using puzzle_test::Rows;

class MarblePuzzleTest : public puzzle_test::PuzzleTest {
 protected:
  void Remake() {
    Destroy(board);
    board = Create();
  }
};

// --- Create -----------------------------------------------------------------------------------

TEST_F(MarblePuzzleTest, FirstBoardOfTheShow) {
  puzzle_test::GeneratorAsAtMarbleInit();
  Remake();
  EXPECT_TRUE(BoardIs(board, {{4, {0, 0, 0, 0, 2}}, {5, {4, 3, 1, 2, 1}}, {6, {3, 3, 3, 0, 0}}}));
  EXPECT_EQ(CountMarbles(board), 9);
  // Reseeded with 1 and nine colour draws taken: the tenth draw of seed 1 comes next.
  const int next = DrawSharedRandom();
  EXPECT_EQ(next, DrawsFrom(1, 10)[9]);

  ASSERT_NE(puzzleDimensions, nullptr);
  EXPECT_EQ(puzzleDimensions->width, 5);
  EXPECT_EQ(puzzleDimensions->height, 11);
  EXPECT_EQ(puzzleDimensions->matchRow, 5);
}

TEST_F(MarblePuzzleTest, TheTwoDrawsSetTheStacksAndTheColoursFollowSeedOne) {
  for (std::uint32_t seed : {1u, 7u, 99u, 12345u, 424242u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<int> first = DrawsFrom(seed, 2);
    Remake();
    const int above = first[0] % 5 + 1;
    const int below = first[1] % 5 + 1;
    // The cells in increasing index order take the colours of seed 1's draws.
    const std::vector<int> colours = DrawsFrom(1, above + 5 + below);
    std::vector<int> filled;
    for (int i = 0; i < kCells; ++i) {
      if (board[i] != 0) filled.push_back(i);
    }
    std::vector<int> expected;
    for (int i = 25 - above; i < 30 + below; ++i) expected.push_back(i);
    ASSERT_EQ(filled, expected);
    for (std::size_t k = 0; k < filled.size(); ++k) {
      EXPECT_EQ(board[filled[k]], colours[k] % 4 + 1) << "cell " << filled[k];
    }
  }
}

TEST_F(MarblePuzzleTest, CreateKeepsThePlayState) {
  puzzleState.cursor = 4;
  puzzleState.lastUpdateTime = 123;
  puzzleState.lastMoveTime = 777;
  puzzleState.pendingResolve = true;
  puzzleState.pendingBoard[3] = 2;
  Remake();
  EXPECT_EQ(puzzleState.cursor, 4);
  EXPECT_EQ(puzzleState.lastUpdateTime, 123);
  EXPECT_EQ(puzzleState.lastMoveTime, 777);
  EXPECT_TRUE(puzzleState.pendingResolve);
  EXPECT_EQ(puzzleState.pendingBoard[3], 2);
}

TEST_F(MarblePuzzleTest, StartValuesComeBackWithTheReset) {
  puzzleState.cursor = 0;
  puzzleState.lastMoveTime = 5;
  puzzleState.pendingBoard[40] = 1;
  ResetMarblePuzzleStateForTesting();
  EXPECT_EQ(puzzleState.cursor, 2);
  EXPECT_EQ(puzzleState.lastUpdateTime, 0);
  EXPECT_EQ(puzzleState.lastMoveTime, 0);
  EXPECT_FALSE(puzzleState.pendingResolve);
  EXPECT_EQ(puzzleState.pendingBoard[40], 0);
}

// --- ApplyMove --------------------------------------------------------------------------------

struct MoveCase {
  const char* name;
  Rows before;
  std::int32_t cursor;
  std::int32_t move;
  std::int32_t result;
  Rows after;  // ignored when the move is refused: the destination is then the plain copy
};

const Rows kRow5 = {{5, {1, 2, 3, 4, 1}}};

const MoveCase kMoveCases[] = {
    {"cursor left", kRow5, 2, CursorLeft, 1, kRow5},
    {"cursor left at column 0", kRow5, 0, CursorLeft, kNotPossible, {}},
    {"cursor right", kRow5, 3, CursorRight, 4, kRow5},
    {"cursor right at column 4", kRow5, 4, CursorRight, kNotPossible, {}},
    // Column 1 reads 0 0 0 0 3 | 2 | 1 2 3 4 1 from the top; its bottom marble is doubled.
    {"push up leaves the bottom marble behind",
     {{4, {0, 3, 0, 0, 0}},
      {5, {1, 2, 3, 4, 1}},
      {6, {0, 1, 0, 0, 0}},
      {7, {0, 2, 0, 0, 0}},
      {8, {0, 3, 0, 0, 0}},
      {9, {0, 4, 0, 0, 0}},
      {10, {0, 1, 0, 0, 0}}},
     1,
     PushUp,
     1,
     {{3, {0, 3, 0, 0, 0}},
      {4, {0, 2, 0, 0, 0}},
      {5, {1, 1, 3, 4, 1}},
      {6, {0, 2, 0, 0, 0}},
      {7, {0, 3, 0, 0, 0}},
      {8, {0, 4, 0, 0, 0}},
      {9, {0, 1, 0, 0, 0}},
      {10, {0, 1, 0, 0, 0}}}},
    {"push up refused with the top cell occupied",
     {{0, {0, 4, 0, 0, 0}}, {5, {1, 2, 3, 4, 1}}, {6, {0, 1, 0, 0, 0}}},
     1,
     PushUp,
     kNotPossible,
     {}},
    {"push up refused with nothing below the match row",
     {{4, {0, 3, 0, 0, 0}}, {5, {1, 2, 3, 4, 1}}},
     1,
     PushUp,
     kNotPossible,
     {}},
    // Column 3 reads 2 1 4 3 2 | 1 | 4 from the top; its top marble is doubled.
    {"push down leaves the top marble behind",
     {{0, {0, 0, 0, 2, 0}},
      {1, {0, 0, 0, 1, 0}},
      {2, {0, 0, 0, 4, 0}},
      {3, {0, 0, 0, 3, 0}},
      {4, {0, 0, 0, 2, 0}},
      {5, {1, 2, 3, 1, 1}},
      {6, {0, 0, 0, 4, 0}}},
     3,
     PushDown,
     3,
     {{0, {0, 0, 0, 2, 0}},
      {1, {0, 0, 0, 2, 0}},
      {2, {0, 0, 0, 1, 0}},
      {3, {0, 0, 0, 4, 0}},
      {4, {0, 0, 0, 3, 0}},
      {5, {1, 2, 3, 2, 1}},
      {6, {0, 0, 0, 1, 0}},
      {7, {0, 0, 0, 4, 0}}}},
    {"push down refused with the bottom cell occupied",
     {{4, {0, 0, 0, 1, 0}}, {5, {1, 2, 3, 4, 1}}, {10, {0, 0, 0, 2, 0}}},
     3,
     PushDown,
     kNotPossible,
     {}},
    {"push down refused with nothing above the match row",
     {{5, {1, 2, 3, 4, 1}}, {6, {0, 0, 0, 2, 0}}},
     3,
     PushDown,
     kNotPossible,
     {}},
    {"rotate left",
     {{5, {1, 2, 3, 4, 0}}, {6, {1, 0, 0, 0, 0}}},
     0,
     RotateLeft,
     0,
     {{5, {2, 3, 4, 0, 1}}, {6, {1, 0, 0, 0, 0}}}},
    {"rotate right",
     {{5, {1, 2, 3, 4, 0}}, {4, {0, 0, 0, 0, 3}}},
     4,
     RotateRight,
     4,
     {{5, {0, 1, 2, 3, 4}}, {4, {0, 0, 0, 0, 3}}}},
    {"no move 0", kRow5, 2, 0, kNotPossible, {}},
    {"no move 7", kRow5, 2, 7, kNotPossible, {}},
};

TEST_F(MarblePuzzleTest, ApplyMove) {
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.name);
    Cell source[kCells];
    FillBoard(source, c.before);
    Cell destination[kCells];
    std::memset(destination, 9, sizeof(destination));
    EXPECT_EQ(ApplyMove(destination, source, c.move, c.cursor), c.result);
    EXPECT_TRUE(BoardIs(destination, c.result == kNotPossible ? c.before : c.after));
    EXPECT_TRUE(BoardIs(source, c.before));
  }
}

// --- FindMatch, Collapse, Resolve -------------------------------------------------------------

TEST_F(MarblePuzzleTest, FindMatch) {
  const struct {
    Row matchRow;
    std::int32_t expected;
  } cases[] = {
      {{1, 1, 1, 2, 3}, 3}, {{4, 4, 4, 4, 2}, 4}, {{0, 1, 1, 1, 0}, 3}, {{1, 1, 0, 1, 1}, 0},
      {{2, 1, 1, 1, 1}, 4}, {{3, 3, 3, 3, 3}, 5}, {{2, 3, 1, 1, 1}, 3}, {{1, 2, 1, 2, 1}, 0},
      {{1, 1, 2, 2, 0}, 0}, {{0, 0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    // Equal marbles stacked on the match row count for nothing.
    FillBoard(board, {{4, {1, 1, 1, 1, 1}}, {5, c.matchRow}, {6, {2, 2, 2, 2, 2}}});
    EXPECT_EQ(FindMatch(board), c.expected)
        << c.matchRow[0] << c.matchRow[1] << c.matchRow[2] << c.matchRow[3] << c.matchRow[4];
  }
}

TEST_F(MarblePuzzleTest, CollapseClosesEachColumnFromItsLongerStack) {
  const struct {
    const char* name;
    Rows before;
    Rows after;
  } cases[] = {
      // Column 0: two above, two below, so from below. Column 1: three above, one below, so
      // from above. Column 2: nothing either side, so empty. Column 3 is not in the run.
      {"run at the left",
       {{2, {0, 4, 0, 0, 0}},
        {3, {2, 3, 0, 0, 0}},
        {4, {3, 2, 0, 4, 0}},
        {5, {1, 1, 1, 2, 3}},
        {6, {4, 3, 0, 1, 0}},
        {7, {2, 0, 0, 0, 0}}},
       {{3, {2, 4, 0, 0, 0}}, {4, {3, 3, 0, 4, 0}}, {5, {4, 2, 0, 2, 3}}, {6, {2, 3, 0, 1, 0}}}},
      {"run at the right",
       {{4, {0, 0, 0, 0, 2}}, {5, {2, 3, 1, 1, 1}}, {6, {1, 0, 0, 0, 0}}},
       {{5, {2, 3, 0, 0, 2}}, {6, {1, 0, 0, 0, 0}}}},
      {"no run",
       {{5, {1, 2, 1, 2, 1}}, {6, {1, 0, 0, 0, 0}}},
       {{5, {1, 2, 1, 2, 1}}, {6, {1, 0, 0, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Cell source[kCells];
    FillBoard(source, c.before);
    Cell destination[kCells];
    std::memset(destination, 9, sizeof(destination));
    Collapse(destination, source);
    EXPECT_TRUE(BoardIs(destination, c.after));
  }
}

TEST_F(MarblePuzzleTest, ResolveScoresTheCascade) {
  const struct {
    const char* name;
    Rows before;
    std::int32_t score;
    Rows after;
  } cases[] = {
      {"one match of three", {{5, {1, 1, 1, 2, 3}}}, 12, {{5, {0, 0, 0, 2, 3}}}},
      {"two matches of three",
       {{5, {1, 1, 1, 2, 3}}, {6, {4, 4, 4, 0, 0}}},
       33,
       {{5, {0, 0, 0, 2, 3}}}},
      {"three matches of three",
       {{5, {1, 1, 1, 2, 3}}, {6, {4, 4, 4, 0, 0}}, {7, {3, 3, 3, 0, 0}}},
       69,
       {{5, {0, 0, 0, 2, 3}}}},
      {"a fourth match stays unresolved",
       {{5, {1, 1, 1, 2, 3}}, {6, {4, 4, 4, 0, 0}}, {7, {3, 3, 3, 0, 0}}, {8, {2, 2, 2, 0, 0}}},
       69,
       {{5, {2, 2, 2, 2, 3}}}},
      {"one match of four", {{5, {4, 4, 4, 4, 2}}}, 20, {{5, {0, 0, 0, 0, 2}}}},
      {"one match of five", {{5, {3, 3, 3, 3, 3}}}, 30, {}},
      {"four, then three",
       {{5, {4, 4, 4, 4, 2}}, {6, {1, 1, 1, 0, 0}}},
       43,
       {{5, {0, 0, 0, 0, 2}}}},
      {"no match leaves the board alone",
       {{5, {1, 2, 1, 2, 1}}, {6, {1, 1, 1, 0, 0}}},
       0,
       {{5, {1, 2, 1, 2, 1}}, {6, {1, 1, 1, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillBoard(board, c.before);
    EXPECT_EQ(Resolve(board), c.score);
    EXPECT_TRUE(BoardIs(board, c.after));
  }
}

// --- ChooseMove and Search --------------------------------------------------------------------

TEST_F(MarblePuzzleTest, ChooseMove) {
  const struct {
    const char* name;
    Rows rows;
    std::int32_t cursor;
    std::int32_t nowMs;
    std::int32_t move;
    std::vector<std::int32_t> bestPath;
    float bestScore;
  } cases[] = {
      // Only the cursor and the rotations can move, and no rotation lines up three.
      {"nothing scores: the clock picks 1", kRow5, 2, 6000, CursorLeft, {}, 0.0f},
      {"nothing scores: the clock picks 3", kRow5, 2, 6002, PushUp, {}, 0.0f},
      {"nothing scores: the clock picks 6", kRow5, 2, 6005, RotateRight, {}, 0.0f},
      // Both rotations score 12 at once; the lower move number was found first.
      {"equal scores: the first found wins",
       {{5, {1, 1, 0, 1, 1}}},
       2,
       6000,
       RotateLeft,
       {RotateLeft},
       6.0f},
      // Rotating scores 12 / 2 = 6 at once; walking to column 2 and pushing scores
      // 30 / 4 = 7.5 three moves later.
      {"the best discounted score wins",
       {{5, {1, 1, 2, 1, 1}}, {6, {0, 0, 1, 0, 0}}},
       0,
       6000,
       CursorRight,
       {CursorRight, CursorRight, PushUp},
       7.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillBoard(board, c.rows);
    EXPECT_EQ(ChooseMove(board, c.cursor, c.nowMs), c.move);
    ASSERT_EQ(puzzleState.bestLength, static_cast<std::int32_t>(c.bestPath.size()));
    for (std::size_t k = 0; k < c.bestPath.size(); ++k) {
      EXPECT_EQ(puzzleState.bestPath[k], c.bestPath[k]);
    }
    EXPECT_EQ(puzzleState.bestScore, c.bestScore);
    EXPECT_TRUE(BoardIs(board, c.rows)) << "the search works on copies";
  }
}

struct Visited {
  std::vector<std::vector<std::int32_t>> paths;
};

void Note(const std::int32_t* path, std::int32_t length, void* context) {
  static_cast<Visited*>(context)->paths.emplace_back(path, path + length);
}

TEST_F(MarblePuzzleTest, SearchGoesDepthFirstAndNeverUndoesTheMoveBefore) {
  FillBoard(board, {{4, {0, 0, 0, 0, 2}}, {5, {4, 3, 1, 2, 1}}, {6, {3, 3, 3, 0, 0}}});
  Visited visited;
  SetSearchObserverForTesting(Note, &visited);
  ChooseMove(board, 2, 0);
  SetSearchObserverForTesting(nullptr, nullptr);
  ASSERT_GE(visited.paths.size(), 4u);

  // From column 2: left, left again, then CursorLeft is impossible at column 0 and
  // CursorRight would undo it, so PushUp; then CursorLeft is still impossible.
  using P = std::vector<std::int32_t>;
  EXPECT_EQ(visited.paths[0], (P{CursorLeft}));
  EXPECT_EQ(visited.paths[1], (P{CursorLeft, CursorLeft}));
  EXPECT_EQ(visited.paths[2], (P{CursorLeft, CursorLeft, PushUp}));
  EXPECT_EQ(visited.paths[3], (P{CursorLeft, CursorLeft, PushUp, CursorRight}));

  std::size_t longest = 0;
  int repeats = 0;
  for (const auto& path : visited.paths) {
    longest = std::max(longest, path.size());
    for (std::size_t k = 1; k < path.size(); ++k) {
      EXPECT_NE(path[k], InverseMove(path[k - 1])) << "a move right after its inverse";
      repeats += path[k] == path[k - 1];
    }
  }
  EXPECT_GT(repeats, 0) << "a move may follow itself";
  // Nine marbles, fewer than 25: sequences of up to seven moves.
  EXPECT_EQ(longest, 7u);
  EXPECT_EQ(puzzleState.maxDepth, 6);
}

TEST_F(MarblePuzzleTest, AFullerBoardIsSearchedOneMoveLessDeep) {
  const Row stack = {1, 2, 3, 4, 1};
  FillBoard(board, {{1, stack}, {2, stack}, {3, stack}, {4, stack}, {5, stack}});
  ASSERT_EQ(CountMarbles(board), 25);
  Visited visited;
  SetSearchObserverForTesting(Note, &visited);
  ChooseMove(board, 2, 0);
  SetSearchObserverForTesting(nullptr, nullptr);
  std::size_t longest = 0;
  for (const auto& path : visited.paths) longest = std::max(longest, path.size());
  EXPECT_EQ(longest, 6u);
  EXPECT_EQ(puzzleState.maxDepth, 5);
}

// --- Advance ----------------------------------------------------------------------------------

TEST_F(MarblePuzzleTest, NothingHappensWithin400MsOfAMove) {
  const Rows rows = {{4, {0, 0, 0, 0, 2}}, {5, {4, 3, 1, 2, 1}}, {6, {3, 3, 3, 0, 0}}};
  for (const std::int32_t after : {0, 1, 399}) {
    SCOPED_TRACE(after);
    FillBoard(board, rows);
    puzzleState.lastMoveTime = 10000;
    puzzleState.lastUpdateTime = 9990;
    puzzleState.pendingResolve = true;
    FillBoard(puzzleState.pendingBoard, {{5, {1, 1, 1, 2, 2}}});
    EXPECT_EQ(DrawsTakenBy(77, [&] { EXPECT_EQ(Advance(board, 150, 10000 + after), 0); }), 0);
    EXPECT_TRUE(BoardIs(board, rows));
    EXPECT_TRUE(BoardIs(puzzleState.pendingBoard, {{5, {1, 1, 1, 2, 2}}}));
    EXPECT_TRUE(puzzleState.pendingResolve);
    EXPECT_EQ(puzzleState.lastUpdateTime, 9990);
    EXPECT_EQ(puzzleState.lastMoveTime, 10000);
    EXPECT_EQ(puzzleState.cursor, 2);
  }
  // At 400 ms the step runs: the pending move shows and the generator is drawn from.
  EXPECT_GT(DrawsTakenBy(77, [&] { Advance(board, 150, 10400); }), 0);
  EXPECT_FALSE(puzzleState.pendingResolve);
  EXPECT_EQ(puzzleState.lastUpdateTime, 10400);
}

TEST_F(MarblePuzzleTest, SpawnCount) {
  const std::int32_t at100[] = {0, 1, 3, 4, 6, 7, 9, 10, 12, 13};
  const std::int32_t at16[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2};
  for (std::int32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(SpawnCount(30000 + k, 100, 150), at100[k]) << k;
    EXPECT_EQ(SpawnCount(k, 16, 150), at16[k]) << k;
  }
}

// On an empty board no pick qualifies and no search can score, so a step takes the count draw,
// one draw per pick and the move-chance draw.
TEST_F(MarblePuzzleTest, EachStepPicksAsManyCellsAsItsDrawAndElapsedTimeSay) {
  const struct {
    const char* name;
    std::int32_t lastUpdateTime;
    std::int32_t nowMs;
    int digit;  // of the count draw
    int picks;
  } cases[] = {
      {"the first step counts from 0, held at 100 ms", 0, 5000, 9, 13},
      {"100 ms, digit 1", 4900, 5000, 1, 1},
      {"100 ms, digit 6", 4900, 5000, 6, 9},
      {"a second held at 100 ms", 4000, 5000, 8, 12},
      {"16 ms, digit 9", 4984, 5000, 9, 2},
      {"16 ms, digit 4", 4984, 5000, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillBoard(board, {});
    ResetMarblePuzzleStateForTesting();
    puzzleState.lastUpdateTime = c.lastUpdateTime;
    const std::uint32_t seed =
        FindSeed(1, [&](const std::vector<int>& d) { return d[0] % 10 == c.digit; });
    EXPECT_EQ(DrawsTakenBy(seed, [&] { Advance(board, 150, c.nowMs); }), c.picks + 2);
    EXPECT_EQ(CountMarbles(board), 0);
    EXPECT_EQ(puzzleState.lastUpdateTime, c.nowMs);
  }
}

// One pick (count draw ending in 1, 100 ms) of a chosen cell of the show's first board, and no
// move after it.
TEST_F(MarblePuzzleTest, ASpawnOnlyGrowsAStackAtItsOuterEnd) {
  const Rows rows = {{4, {0, 0, 0, 0, 2}}, {5, {4, 3, 1, 2, 1}}, {6, {3, 3, 3, 0, 0}}};
  const struct {
    int cell;
    bool fills;
  } cases[] = {
      {19, true},   // on top of the marble in row 4
      {23, true},   // on the match row
      {18, false},  // row 3 over an empty cell
      {24, false},  // already holds a marble
      {27, false},  // the match row itself
      {33, true},   // under the match row
      {35, true},   // under the marble in row 6
      {38, false},  // row 7 under an empty cell
      {54, false},  // the bottom corner, far from anything
      {0, false},   // the top corner
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("cell " + std::to_string(c.cell));
    FillBoard(board, rows);
    ResetMarblePuzzleStateForTesting();
    puzzleState.lastUpdateTime = 4900;
    const std::uint32_t seed = FindSeed(4, [&](const std::vector<int>& d) {
      return d[0] % 10 == 1 && d[1] % kCells == c.cell && d[c.fills ? 3 : 2] % 3 != 1;
    });
    const std::vector<int> draws = DrawsFrom(seed, 4);
    EXPECT_EQ(DrawsTakenBy(seed, [&] { Advance(board, 150, 5000); }), c.fills ? 4 : 3);
    MarblePuzzle::Cell expected[kCells];
    FillBoard(expected, rows);
    if (c.fills) expected[c.cell] = static_cast<Cell>(draws[2] % 4 + 1);
    EXPECT_EQ(std::memcmp(board, expected, kCells), 0);
  }
}

// No count draw spawns (digit 0), the move-chance draw plays; nothing on the board scores.
TEST_F(MarblePuzzleTest, WhenNothingScoresTheClockChoosesTheMove) {
  const struct {
    std::int32_t nowMs;
    Row matchRow;
    std::int32_t cursor;
  } cases[] = {
      {6000, {1, 2, 3, 4, 1}, 1},  // CursorLeft
      {6002, {1, 2, 3, 4, 1}, 2},  // PushUp, not possible: nothing changes
      {6003, {1, 2, 3, 4, 1}, 2},  // PushDown, not possible either
      {6004, {2, 3, 4, 1, 1}, 2},  // RotateLeft
  };
  const std::uint32_t seed =
      FindSeed(2, [](const std::vector<int>& d) { return d[0] % 10 == 0 && d[1] % 3 == 1; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nowMs);
    FillBoard(board, kRow5);
    ResetMarblePuzzleStateForTesting();
    EXPECT_EQ(DrawsTakenBy(seed, [&] { Advance(board, 150, c.nowMs); }), 2);
    EXPECT_TRUE(BoardIs(board, {{5, c.matchRow}}));
    EXPECT_EQ(puzzleState.cursor, c.cursor);
    EXPECT_EQ(puzzleState.lastMoveTime, c.nowMs);
    EXPECT_FALSE(puzzleState.pendingResolve);
  }
}

TEST_F(MarblePuzzleTest, AScoringMoveShowsOnly400MsLaterWithTheMatchRowRefilled) {
  FillBoard(board, {{5, {1, 1, 0, 1, 1}}});
  const std::uint32_t moves =
      FindSeed(2, [](const std::vector<int>& d) { return d[0] % 10 == 0 && d[1] % 3 == 1; });
  EXPECT_EQ(DrawsTakenBy(moves, [&] { Advance(board, 150, 6000); }), 2);
  // RotateLeft scores; the board still shows the position before it.
  EXPECT_TRUE(BoardIs(board, {{5, {1, 1, 0, 1, 1}}}));
  EXPECT_TRUE(BoardIs(puzzleState.pendingBoard, {{5, {1, 0, 1, 1, 1}}}));
  EXPECT_TRUE(puzzleState.pendingResolve);
  EXPECT_EQ(puzzleState.lastMoveTime, 6000);
  EXPECT_EQ(puzzleState.cursor, 2);

  EXPECT_EQ(DrawsTakenBy(moves, [&] { Advance(board, 150, 6399); }), 0);
  EXPECT_TRUE(puzzleState.pendingResolve);

  // Four refill draws for cells 26 ... 29, then no spawn and no move.
  const std::uint32_t quiet =
      FindSeed(6, [](const std::vector<int>& d) { return d[4] % 10 == 0 && d[5] % 3 != 1; });
  const std::vector<int> refill = DrawsFrom(quiet, 4);
  EXPECT_EQ(DrawsTakenBy(quiet, [&] { Advance(board, 150, 6400); }), 6);
  EXPECT_EQ(RowOf(board, 5),
            (Row{1, refill[0] % 4 + 1, refill[1] % 4 + 1, refill[2] % 4 + 1, refill[3] % 4 + 1}));
  EXPECT_FALSE(puzzleState.pendingResolve);
}

TEST_F(MarblePuzzleTest, AScoringCursorMoveMovesTheCursorTwice) {
  // The board already holds a match, so stepping aside scores at once.
  FillBoard(board, {{5, {2, 2, 2, 1, 3}}});
  const std::uint32_t moves =
      FindSeed(2, [](const std::vector<int>& d) { return d[0] % 10 == 0 && d[1] % 3 == 1; });
  DrawsTakenBy(moves, [&] { Advance(board, 150, 6000); });
  EXPECT_EQ(puzzleState.cursor, 0);
  EXPECT_TRUE(puzzleState.pendingResolve);
  EXPECT_TRUE(BoardIs(puzzleState.pendingBoard, {{5, {2, 2, 2, 1, 3}}}));
}

TEST_F(MarblePuzzleTest, AdvanceWithoutABoardDoesNothing) {
  EXPECT_EQ(DrawsTakenBy(5, [] { EXPECT_EQ(Advance(nullptr, 150, 5000), 0); }), 0);
  EXPECT_EQ(puzzleState.lastUpdateTime, 0);
}

// The show's order: ZwartEnWit's 9000 draws, Create, the cloud's 2250 draws, then steps at
// 1000, 1200, 1400 and 1600 ms. Worked by hand from the draws (value: use):
//   1000 ms, elapsed held at 100: 14118 ends in 8, so 12 picks: 24065 -> cell 30 (taken),
//     26363 -> 18 (cell 23 below it empty), 19552 -> 27 (match row), 28773 -> 8, 18470 -> 45,
//     29731 -> 31 (taken), 6747 -> 37 (under the 3 at 32: filled with 7511 % 4 + 1 = 4),
//     5869 -> 39, 14398 -> 43, 10498 -> 48, 7103 -> 8, 27352 -> 17 (none qualify);
//     25679 % 3 = 2: no move. 15 draws.
//   1200 ms: 28053 ends in 3, so 4 picks: 13043 -> 8, 14522 -> 2, 31088 -> 13 (none),
//     1563 -> 23 (on the match row: filled with 25834 % 4 + 1 = 3); 9850 % 3 = 1: a move.
//     The search settles on PushUp, CursorRight, PushDown (12 / 4 = 3.0): column 2 moves up,
//     its match-row 1 into row 4 and the 3 below into the match row. 7 draws.
//   1400 ms: within 400 ms of the move: nothing, no draws.
//   1600 ms, elapsed 400 held at 100: 17022 ends in 2, so 3 picks: 7240 -> 35 (under the 3 at
//     30: filled with 21911 % 4 + 1 = 4), 9492 -> 32 (taken), 5651 -> 41 (cell 36 empty);
//     28580 % 3 = 2: no move. 6 draws.
TEST_F(MarblePuzzleTest, TheFirstStepsOfTheShow) {
  puzzle_test::GeneratorAsAtMarbleInit();
  Remake();

  const struct {
    std::int32_t nowMs;
    int draws;
    Rows rows;
    std::int32_t lastUpdateTime;
    std::int32_t lastMoveTime;
  } steps[] = {
      {1000,
       15,
       {{4, {0, 0, 0, 0, 2}}, {5, {4, 3, 1, 2, 1}}, {6, {3, 3, 3, 0, 0}}, {7, {0, 0, 4, 0, 0}}},
       1000,
       0},
      {1200, 7, {{4, {0, 0, 1, 3, 2}}, {5, {4, 3, 3, 2, 1}}, {6, {3, 3, 4, 0, 0}}}, 1200, 1200},
      {1400, 0, {{4, {0, 0, 1, 3, 2}}, {5, {4, 3, 3, 2, 1}}, {6, {3, 3, 4, 0, 0}}}, 1200, 1200},
      {1600,
       6,
       {{4, {0, 0, 1, 3, 2}}, {5, {4, 3, 3, 2, 1}}, {6, {3, 3, 4, 0, 0}}, {7, {4, 0, 0, 0, 0}}},
       1600,
       1200},
  };
  // The generator's state goes from step to step by hand, since counting draws reseeds it.
  std::uint32_t state = puzzle_test::StateAfter(1, 9 + 2250);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.nowMs);
    const int taken = DrawsTakenBy(state, [&] { EXPECT_EQ(Advance(board, 150, step.nowMs), 0); });
    EXPECT_EQ(taken, step.draws);
    state = puzzle_test::StateAfter(state, taken);
    EXPECT_TRUE(BoardIs(board, step.rows));
    EXPECT_EQ(puzzleState.lastUpdateTime, step.lastUpdateTime);
    EXPECT_EQ(puzzleState.lastMoveTime, step.lastMoveTime);
    EXPECT_EQ(puzzleState.cursor, 2);
    EXPECT_FALSE(puzzleState.pendingResolve);
  }
}

}  // namespace
