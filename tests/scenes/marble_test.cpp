// Marble: the cloud built after the puzzle's reseed, the draws of both phases, the flashes and the
// banner fade, the settings that carry over, and failed draws. The skeleton's guards and load
// failures are in scene_skeleton_test.cpp.
#include "scenes/marble.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "base/status.h"
#include "compat/d3dx/d3dx8.h"
#include "platform/timer.h"
#include "scenes/marble_puzzle_rules.h"
#include "scenes/marble_puzzle_state.h"
#include "scenes/shared_random.h"
#include "support/marble_puzzle_fixture.h"
#include "support/scene_fixture.h"
#include "support/scene_probes.h"

namespace {

using puzzle_test::BoardIs;
using scene_test::LookAt;
using scene_test::MarbleProbe;
using scene_test::NearColour;
using scene_test::PresentFrame;

::testing::AssertionResult SameMatrix(const D3DMATRIX& got, const D3DMATRIX& expected) {
  // Every matrix check in this file goes through this wrapper with a 1e-5 tolerance, because the
  // scene builds its matrices in float and exact equality would fail on rounding alone.
  return scene_test::SameMatrix(got, expected, 1e-5f);
}

using Vec = std::array<float, 3>;
// Turns a D3DX vector into a std::array so one EXPECT_EQ compares all three components and prints
// them on failure.
Vec Xyz(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }

D3DXMATRIX World(float x, float y, float z) {
  D3DXMATRIX rx, ry, rz, world;
  D3DXMatrixRotationX(&rx, x);
  D3DXMatrixRotationY(&ry, y);
  D3DXMatrixRotationZ(&rz, z);
  // D3DX multiplies row vectors on the left, so rx * ry * rz turns a vertex about X first, then Y,
  // then Z. The order must match the scene's, since rotations do not commute.
  D3DXMatrixMultiply(&world, &rx, &ry);
  D3DXMatrixMultiply(&world, &world, &rz);
  return world;
}

// Writes every file the scene loads and pins the fake clock at 0 ms, so a Timer or scene made
// afterwards starts counting from zero.
class MarbleTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // An octahedron has eight faces, which is why every marble draw below is expected to carry 8
    // primitives.
    Data().Write("Data\\Hedra.msh", scene_test::OctahedronMsh());
    // Four solid images in different colours, so each marble colour gets its own texture and the
    // texture checks can tell them apart.
    Data().Write("Data\\Marble1.jpg", scene_test::SolidBmp(8, 8, 0xFF0000));
    Data().Write("Data\\Marble2.jpg", scene_test::SolidBmp(8, 8, 0x00FF00));
    Data().Write("Data\\Marble3.jpg", scene_test::SolidBmp(8, 8, 0x0000FF));
    Data().Write("Data\\Marble4.jpg", scene_test::SolidBmp(8, 8, 0xFFFF00));
    // A black backdrop shows the flashes as they are.
    Data().Write("Data\\WobrelBack.jpg", scene_test::SolidBmp(8, 8, 0x000000));
    // Init needs these files too; their pixels are never checked here.
    Data().Write("Data\\Wolk.jpg", scene_test::SolidBmp(8, 8, 0x808080));
    Data().Write("Data\\Sterf.bmp", scene_test::SolidBmp(8, 8, 0xFFFFFF));
    SetClockMilliseconds(0);
  }

  // One frame at the scene's own t (the scene and the driver's timer both started at 0 ms).
  std::vector<DrawRecord> FrameAt(Marble& scene, Timer& timer, std::int64_t ms) {
    SetClockMilliseconds(ms);
    // Drops the draws recorded so far, so the returned list holds only this frame's.
    device.Forget();
    // EXPECT rather than ASSERT because gtest's ASSERT macros cannot be used in a function that
    // returns a value. The 142.0f is the music time, which TheMusicTimeChangesNothing shows has no
    // effect.
    EXPECT_FALSE(IsFailure(scene.Render(&timer, 142.0f)));
    return device.Draws();
  }

  void InitAndStart(Marble& scene, Timer& timer) {
    ASSERT_FALSE(IsFailure(scene.Init(&device)));
    // Rendering once at 0 ms starts the scene's own clock there, so later FrameAt(ms) calls see
    // scene t equal to the driver's ms / 1000.
    FrameAt(scene, timer, 0);  // makes the scene timer at 0 ms
  }
};

// --- Init -------------------------------------------------------------------------------------

TEST_F(MarbleTest, TheCloudFollowsThePuzzlesReseedInTheShowsOrder) {
  // Puts the shared generator where the show leaves it before Marble's Init, so the board and
  // every cloud coordinate below are fixed values.
  puzzle_test::GeneratorAsAtMarbleInit();
  MarbleProbe scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  // The nine non-empty cells listed (1 in row 4, 5 in row 5, 3 in row 6) are the nine colour draws
  // counted further down.
  EXPECT_TRUE(
      BoardIs(scene.board, {{4, {0, 0, 0, 0, 2}}, {5, {4, 3, 1, 2, 1}}, {6, {3, 3, 3, 0, 0}}}));

  const Mesh* cloud = scene.cloudMesh;
  ASSERT_NE(cloud, nullptr);
  // 750 vertices at three coordinates each make the 2250 coordinate draws; 250 faces times three
  // corners use every vertex exactly once.
  ASSERT_EQ(cloud->vertexCount, 750);
  ASSERT_EQ(cloud->faceCount, 250);
  const std::vector<float> first(cloud->vertices, cloud->vertices + 9);
  // The first three vertices, taken straight from the generator's whole-number draws.
  EXPECT_EQ(first, (std::vector<float>{-2, 1, 1, 5, 3, 5, -5, -1, 4}));
  // Every coordinate the cloud drew lies in [-5, 6].
  for (int i = 0; i < 3 * 750; ++i) {
    ASSERT_GE(cloud->vertices[i], -5.0f);
    ASSERT_LE(cloud->vertices[i], 6.0f);
  }
  for (int k = 0; k < 250; ++k) {
    // Face k uses vertices 3k, 3k + 1 and 3k + 2, so the cloud is 250 separate triangles that
    // share no corner.
    ASSERT_EQ(cloud->faces[3 * k], 3 * k);
    ASSERT_EQ(cloud->faces[3 * k + 1], 3 * k + 1);
    ASSERT_EQ(cloud->faces[3 * k + 2], 3 * k + 2);
  }
  EXPECT_EQ(cloud->restVertices, nullptr);
  EXPECT_FALSE(cloud->hasTexCoords);
  // Nine colour draws and 2250 coordinate draws since the reseed.
  const int next = DrawSharedRandom();
  // 9 + 2250 = 2259 draws have been taken, so the next one must be element 2259 (the 2260th) of
  // the sequence; one extra or one missing draw in Init would shift it.
  EXPECT_EQ(next, puzzle_test::DrawsFrom(1, 2260)[2259]);
}

// --- Puzzle phase -----------------------------------------------------------------------------

TEST_F(MarbleTest, APuzzleFrame) {
  MarbleProbe scene;
  Timer timer;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  const std::int64_t ms = 5000;  // the scene's first frame, 5 s into the driver's timer
  // The flash below is 0xBE = 190, the opening grey at scene t 0, while the marble rotations use
  // the driver's 5000 ms: the flash follows the scene's own clock, the tumble follows the timer
  // passed to Render.
  const std::vector<DrawRecord> draws = FrameAt(scene, timer, ms);
  EXPECT_EQ(device.TargetClears(), (std::vector<D3DCOLOR>{0x262626}));
  // lastUpdateTime equal to the frame's ms shows the puzzle stepped inside this Render.
  EXPECT_EQ(MarblePuzzle::puzzleState.lastUpdateTime, ms) << "the puzzle stepped";

  // The backdrop, one draw per marble, the opening flash.
  std::vector<int> cells;
  // Non-empty cells in index order; the marble draws are expected in the same order.
  for (int i = 0; i < MarblePuzzle::kCells; ++i) {
    if (scene.board[i] != 0) cells.push_back(i);
  }
  // The backdrop, one draw per marble and the flash: two draws besides the marbles.
  ASSERT_EQ(draws.size(), cells.size() + 2);

  const DrawRecord& backdrop = draws.front();
  EXPECT_EQ(backdrop.vertexCount, 4u);
  EXPECT_EQ(backdrop.lighting, static_cast<DWORD>(FALSE));
  EXPECT_EQ(backdrop.alphaBlend, static_cast<DWORD>(FALSE));
  EXPECT_EQ(backdrop.firstColour, 0x00FFFFFFu);
  // The backdrop quad is 4 by 3, so its first corner is (2, -1.5), seen from z = -3.5.
  EXPECT_TRUE(SameMatrix(backdrop.view, LookAt(0, 0, -3.5f, 0, 0, 0)));
  EXPECT_EQ(backdrop.positions[0], 2.0f);
  EXPECT_EQ(backdrop.positions[1], -1.5f);

  const float msf = static_cast<float>(ms);
  std::set<IDirect3DBaseTexture8*> textures[5];
  for (std::size_t k = 0; k < cells.size(); ++k) {
    const DrawRecord& marble = draws[k + 1];
    // Cell index to row and column: cell 13 gives r 2, j 3, so its camera target is (2 - 3, 0.5 *
    // 2 - 2.5) = (-1, -1.5), the target the colour test checks.
    const int r = cells[k] / 5;
    const int j = cells[k] % 5;
    SCOPED_TRACE("cell " + std::to_string(cells[k]));
    EXPECT_EQ(marble.primitiveCount, 8u);
    EXPECT_EQ(marble.lighting, static_cast<DWORD>(TRUE));
    EXPECT_EQ(marble.specular, static_cast<DWORD>(TRUE));
    EXPECT_EQ(marble.ambient, 0xFFFFFFFFu) << "the mesh object's default until a cloud frame";
    EXPECT_EQ(marble.alphaBlend, static_cast<DWORD>(FALSE));
    EXPECT_EQ(marble.material.Specular.r, 2.0f);
    EXPECT_EQ(marble.material.Power, 3.0f);
    EXPECT_EQ(marble.light.Specular.g, 0.5f);
    EXPECT_EQ(marble.light.Diffuse.b, 1.0f);
    // The camera stays at (0, 0, -5) and only its target moves from cell to cell, which places
    // each marble on its own spot on screen.
    EXPECT_TRUE(SameMatrix(marble.view, LookAt(0, 0, -5.0f, static_cast<float>(2 - j),
                                               0.5f * static_cast<float>(r) - 2.5f, 0)));
    // The Z angle gains 0.5 * r * j per cell, so marbles in row 0 or column 0 get no extra turn.
    EXPECT_TRUE(SameMatrix(marble.world, World(msf * 0.000864563f, msf * 0.000934563f,
                                               msf * 0.00123f + 0.5f * r * j)));
    // Collects the textures used by each colour value; index 0 stays unused.
    textures[scene.board[cells[k]]].insert(marble.texture);
  }
  // One texture per colour, a different one for each.
  std::set<IDirect3DBaseTexture8*> all;
  for (int v = 1; v <= 4; ++v) {
    // At most one texture per colour, since a colour may be missing from this board.
    EXPECT_LE(textures[v].size(), 1u) << "colour " << v;
    all.insert(textures[v].begin(), textures[v].end());
  }
  // The union's size equals the sum of the per-colour sizes only if no texture serves two colours.
  EXPECT_EQ(all.size(),
            textures[1].size() + textures[2].size() + textures[3].size() + textures[4].size());

  // Every cell moved the camera's target, the empty ones too.
  EXPECT_EQ(Xyz(scene.camera->target), (Vec{-2.0f, 2.5f, 0.0f}));
  // The target checked above is that of row 10, column 4: 2 - 4 = -2 and 0.5 * 10 - 2.5 = 2.5. The
  // position itself never moves.
  EXPECT_EQ(Xyz(scene.camera->position), (Vec{0.0f, 0.0f, -5.0f}));

  // An untextured quad close to the camera with destination blend ONE, so its grey is added to
  // whatever lies below.
  const DrawRecord& flash = draws.back();
  EXPECT_EQ(flash.texture, nullptr);
  EXPECT_EQ(flash.alphaBlend, static_cast<DWORD>(TRUE));
  EXPECT_EQ(flash.destBlend, static_cast<DWORD>(D3DBLEND_ONE));
  EXPECT_EQ(flash.lighting, static_cast<DWORD>(FALSE));
  EXPECT_EQ(flash.firstColour, 0xBEBEBEBEu);
  EXPECT_TRUE(SameMatrix(flash.view, LookAt(0, 0, -1.0f, 0, 0, 0)));
  EXPECT_FALSE(scene.meshObject->additive);
  EXPECT_EQ(scene.meshObject->color, 0x00FFFFFFu);

  // A corner far from the marbles: the black backdrop plus grey 190.
  EXPECT_TRUE(NearColour(PresentFrame(device).At(4, 4), 0xBEBEBE, 2));
}

TEST_F(MarbleTest, ColoursAboveFourShowAsFourAndOthersNotAtAll) {
  MarbleProbe scene;
  Timer timer;
  InitAndStart(scene, timer);
  MarblePuzzle::Cell* cells = scene.board;
  // Clears the board, then fills cells 10 to 13 of row 2 with one colour of each kind: 4, above 4,
  // below 1, and 1.
  for (int i = 0; i < MarblePuzzle::kCells; ++i) cells[i] = 0;
  cells[10] = 4;
  cells[11] = 7;
  cells[12] = -3;
  cells[13] = 1;
  // Within the pause after a move the puzzle leaves the board alone.
  MarblePuzzle::puzzleState.lastMoveTime = 5000;
  // Scene t is 5.1 s, past the opening flash (the Flashes table has none from 2.001 s), so no
  // flash is drawn. Cell 12 (-3) is skipped, which leaves the backdrop and three marbles.
  const std::vector<DrawRecord> draws = FrameAt(scene, timer, 5100);
  ASSERT_EQ(draws.size(), 4u);  // the backdrop and three marbles
  // Cells 10 (colour 4) and 11 (colour 7) share the colour-4 texture; cell 13 (colour 1) does not.
  EXPECT_EQ(draws[1].texture, draws[2].texture);
  EXPECT_NE(draws[3].texture, draws[1].texture);
  // The third marble is cell 13, not cell 12: r 2, j 3 gives target (-1, -1.5).
  EXPECT_TRUE(SameMatrix(draws[3].view, LookAt(0, 0, -5.0f, -1.0f, -1.5f, 0)));
}

// The timer reads whole milliseconds through a single-precision 0.001, so t is often a hair
// above ms / 1000 (11000 ms reads 11.000001 s); the grey follows the t the scene reads.
TEST_F(MarbleTest, Flashes) {
  enum Flash { kNone, kOpening, kClosing };
  // The greys fall on straight lines: the opening one drops from 190 by 95 per second to 0 at 2 s,
  // and the closing one rises by 80 per second from 0 at 11 s, giving 90 at 12.125 s.
  const struct {
    std::int64_t ms;
    Flash flash;
    int aboutGrey;
  } cases[] = {
      {0, kOpening, 190},    {1000, kOpening, 95},   {2000, kOpening, 0},
      {2001, kNone, 0},      {10999, kNone, 0},      {11000, kClosing, 0},
      {12125, kClosing, 90}, {13249, kClosing, 180}, {49500, kNone, 0},
  };
  MarbleProbe scene;
  Timer timer;  // started with the scene's own timer, so both read the same t
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  // One scene and timer for all rows, so the rows must stay in rising ms order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    const std::vector<DrawRecord> draws = FrameAt(scene, timer, c.ms);
    ASSERT_FALSE(draws.empty());
    const DrawRecord& last = draws.back();
    if (c.flash == kNone) {
      EXPECT_EQ(last.lighting, static_cast<DWORD>(TRUE)) << "ends on a marble";
      PresentFrame(device);
      continue;
    }
    // The grey comes from the t the timer really reads, not from c.ms / 1000; EXPECT_NEAR with 1
    // lets the table hold round values.
    const float t = timer.GetSeconds();
    const int grey = c.flash == kOpening ? MarbleOpeningFlashGrey(t) : MarbleClosingFlashGrey(t);
    EXPECT_NEAR(grey, c.aboutGrey, 1);
    EXPECT_EQ(last.texture, nullptr);
    // The grey fills all four bytes: 190 gives 0xBEBEBEBE.
    EXPECT_EQ(last.firstColour, static_cast<std::uint32_t>(grey) * 0x01010101u);
    EXPECT_TRUE(NearColour(PresentFrame(device).At(4, 4), grey * 0x010101u, 2));
  }
}

TEST_F(MarbleTest, FlashGreysAndBannerColours) {
  // At 0.5 s the line gives 190 - 47.5 = 142.5, which comes out as 143.
  EXPECT_EQ(MarbleOpeningFlashGrey(0.0f), 190);
  EXPECT_EQ(MarbleOpeningFlashGrey(0.5f), 143);
  EXPECT_EQ(MarbleOpeningFlashGrey(2.0f), 0);
  EXPECT_EQ(MarbleClosingFlashGrey(11.0f), 0);
  EXPECT_EQ(MarbleClosingFlashGrey(12.125f), 90);
  EXPECT_EQ(MarbleClosingFlashGrey(13.25f), 180);

  // Until 22 s the banner is white with alpha 0; from 22 s all four bytes fall together by 0x40
  // per second, so 23 s gives 0xC0C0C0C0 and 26 s gives 0.
  const struct {
    float t;
    std::uint32_t colour;
  } banner[] = {
      {13.25f, 0x00FFFFFF}, {21.99f, 0x00FFFFFF}, {22.0f, 0xFFFFFFFF}, {23.0f, 0xC0C0C0C0},
      {24.0f, 0x80808080},  {25.99f, 0x01010101}, {26.0f, 0},          {49.0f, 0},
  };
  for (const auto& b : banner) EXPECT_EQ(MarbleBannerColor(b.t), b.colour) << b.t;

  // The cloud shows from 13.25 s through 49.0 s; outside that span, later times included, the
  // puzzle shows.
  const struct {
    float t;
    bool puzzle;
  } phases[] = {{0.0f, true},   {13.249f, true}, {13.25f, false}, {30.0f, false},
                {49.0f, false}, {49.01f, true},  {200.0f, true}};
  for (const auto& p : phases) EXPECT_EQ(MarbleShowsPuzzle(p.t), p.puzzle) << p.t;
}

// --- Cloud phase ------------------------------------------------------------------------------

TEST_F(MarbleTest, ACloudFrame) {
  MarbleProbe scene;
  Timer timer;
  InitAndStart(scene, timer);
  // Snapshot of the shared puzzle state, to show that the cloud frame leaves it untouched.
  const MarblePuzzle::State before = MarblePuzzle::puzzleState;

  const std::int64_t ms = 24000;
  std::vector<DrawRecord> draws;
  // The puzzle does not move on and takes nothing from the generator.
  EXPECT_EQ(puzzle_test::DrawsTakenBy(9, [&] { draws = FrameAt(scene, timer, ms); }), 0);
  EXPECT_EQ(MarblePuzzle::puzzleState.lastUpdateTime, before.lastUpdateTime);
  EXPECT_EQ(MarblePuzzle::puzzleState.lastMoveTime, before.lastMoveTime);
  EXPECT_EQ(device.TargetClears(), (std::vector<D3DCOLOR>{0x262626}));

  // A banner, the cloud, then the same banner again, all drawn in 0x80808080, the banner colour at
  // 24 s.
  ASSERT_EQ(draws.size(), 3u);
  for (const std::size_t banner : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(banner);
    EXPECT_EQ(draws[banner].vertexCount, 4u);
    EXPECT_EQ(draws[banner].positions[0], 0.54f);
    EXPECT_EQ(draws[banner].positions[1], -0.13f);
    EXPECT_EQ(draws[banner].lighting, static_cast<DWORD>(FALSE));
    EXPECT_EQ(draws[banner].alphaBlend, static_cast<DWORD>(TRUE));
    EXPECT_EQ(draws[banner].fog, static_cast<DWORD>(FALSE));
    EXPECT_EQ(draws[banner].firstColour, 0x80808080u);
    EXPECT_TRUE(SameMatrix(draws[banner].view, LookAt(0, 0, -1.0f, 0, 0, 0)));
  }
  EXPECT_EQ(draws[0].texture, draws[2].texture);

  const DrawRecord& cloud = draws[1];
  EXPECT_EQ(cloud.vertexCount, 750u);
  EXPECT_EQ(cloud.primitiveCount, 250u);
  EXPECT_NE(cloud.texture, draws[0].texture);
  EXPECT_EQ(cloud.firstColour, 0x80808080u);
  EXPECT_EQ(cloud.lighting, static_cast<DWORD>(TRUE));
  // Ambient, blend and fog are set for the cloud only; the carry-over test shows these settings
  // outlive the frame.
  EXPECT_EQ(cloud.ambient, 0x131313u);
  EXPECT_EQ(cloud.alphaBlend, static_cast<DWORD>(TRUE));
  EXPECT_EQ(cloud.fog, static_cast<DWORD>(TRUE));
  EXPECT_EQ(cloud.fogColour, 0x262626u);
  // Fog start and end are render states that hold float bits in a DWORD, so the expected floats
  // are compared bit for bit.
  EXPECT_EQ(cloud.fogStart, std::bit_cast<DWORD>(-10.0f));
  EXPECT_EQ(cloud.fogEnd, std::bit_cast<DWORD>(230.6f));
  // All-zero material and light, unlike the puzzle marbles' settings.
  EXPECT_EQ(cloud.material.Specular.r, 0.0f) << "a default material";
  EXPECT_EQ(cloud.material.Power, 0.0f);
  EXPECT_EQ(cloud.light.Specular.r, 0.0f) << "a default light";
  EXPECT_TRUE(SameMatrix(cloud.view, LookAt(0, 0, -10.0f, 0, 0, 0)));
  const float msf = static_cast<float>(ms);
  // The cloud tumbles by the driver's 24000 ms with its own rates.
  EXPECT_TRUE(
      SameMatrix(cloud.world, World(msf * 0.000364563f, msf * 0.000234563f, msf * 0.00043f)));

  // The scene's own camera is left as the last puzzle frame left it.
  EXPECT_EQ(Xyz(scene.camera->target), (Vec{-2.0f, 2.5f, 0.0f}));
  // Presents the frame so the next test's frame starts from a fresh picture.
  PresentFrame(device);
}

TEST_F(MarbleTest, PhaseBoundaries) {
  // 13249 ms reads just below 13.25 s, so the puzzle still shows; 49000 ms reads 49.000004 s, just
  // past 49.0, which puts the puzzle back.
  const struct {
    std::int64_t ms;
    bool puzzle;
  } cases[] = {
      {13249, true},  {13250, false}, {30000, false},
      {48999, false}, {49000, true},  // reads 49.000004 s
  };
  MarbleProbe scene;
  Timer timer;
  InitAndStart(scene, timer);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    const std::vector<DrawRecord> draws = FrameAt(scene, timer, c.ms);
    ASSERT_FALSE(draws.empty());
    // A cloud frame is recognised by exactly three draws with the 750-vertex cloud in the middle.
    const bool cloudDrawn = draws.size() == 3 && draws[1].vertexCount == 750;
    EXPECT_EQ(cloudDrawn, !c.puzzle);
    if (c.puzzle) {
      // Each puzzle frame steps the puzzle at the frame's own ms.
      EXPECT_EQ(MarblePuzzle::puzzleState.lastUpdateTime, c.ms);
    }
  }
}

// After a cloud frame whose banner colour is 0, a later puzzle frame's backdrop is added in
// colour 0 (it adds nothing), and its marbles keep the cloud's ambient colour.
TEST_F(MarbleTest, TheCloudsSettingsCarryOverIntoALaterPuzzleFrame) {
  MarbleProbe scene;
  Timer timer;
  InitAndStart(scene, timer);
  // At 30 s the banner colour is 0 (from 26 s on), and the cloud frame leaves the mesh object
  // additive with that colour.
  FrameAt(scene, timer, 30000);
  EXPECT_TRUE(scene.meshObject->additive);
  EXPECT_EQ(scene.meshObject->color, 0u);

  // 49.5 s is a puzzle frame again, past both flashes, so draw 1 is a marble.
  const std::vector<DrawRecord> draws = FrameAt(scene, timer, 49500);
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0].alphaBlend, static_cast<DWORD>(TRUE));
  EXPECT_EQ(draws[0].firstColour, 0u);
  // The marbles still carry the cloud's ambient and alpha blending, since the mesh object keeps
  // them between frames.
  EXPECT_EQ(draws[1].ambient, 0x131313u);
  EXPECT_EQ(draws[1].alphaBlend, static_cast<DWORD>(TRUE));
  EXPECT_EQ(draws[1].specular, static_cast<DWORD>(TRUE));
  // The clear colour shows where the backdrop would be.
  EXPECT_TRUE(NearColour(PresentFrame(device).At(4, 4), 0x262626, 2));
}

TEST_F(MarbleTest, TheMusicTimeChangesNothing) {
  MarbleProbe scene;
  Timer timer;
  InitAndStart(scene, timer);
  // Both renders below run at the same clock reading, so any change could only come from the music
  // time.
  SetClockMilliseconds(5000);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 0.0f)));
  const float x = scene.meshObject->rotationX;
  const float y = scene.meshObject->rotationY;
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 171.0f)));
  EXPECT_EQ(scene.meshObject->rotationX, x);
  EXPECT_EQ(scene.meshObject->rotationY, y);
}

TEST_F(MarbleTest, FailedDrawsGoToTheDebuggerAndTheFrameGoesOn) {
  MarbleProbe scene;
  Timer timer;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  // Every draw now fails, yet Render must still report success and go through the whole frame.
  LoseDevice(device);
  debugOutput.clear();
  // The clock is still at 0 ms, so the opening flash is drawn too.
  EXPECT_FALSE(IsFailure(scene.Render(&timer, 150.0f)));
  // One failed draw per marble plus the backdrop and the flash, each written to the debug output
  // once.
  const int marbles = MarblePuzzle::CountMarbles(scene.board);
  // The backdrop, the marbles and the flash, each refused with -28.
  EXPECT_EQ(debugOutput.size(), static_cast<std::size_t>(marbles + 2));
  for (const std::string& line : debugOutput) EXPECT_EQ(line, StatusText(-28));
}

}  // namespace
