// Test: the blob's deformation, the greetings panels' schedule, the draws of a frame and one
// picture. The skeleton's guards and load failures are in scene_skeleton_test.cpp.
#include "scenes/test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "platform/timer.h"
#include "support/scene_fixture.h"
#include "support/scene_probes.h"

namespace {

using scene_test::LookAt;
using scene_test::NearColour;
using scene_test::SameMatrix;

class TestSceneTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteAllData();
  }

  void WriteAllData() {
    Data().Write("Data\\Bol.msh", scene_test::OctahedronMsh(100.0f));
    // A black blob adds only its blue highlight; each greeting has a colour of its own.
    Data().Write("Data\\Paddo.bmp", scene_test::SolidBmp(8, 8, 0x000000));
    Data().Write("Data\\Greets1.jpg", scene_test::SolidBmp(8, 8, 0xFF0000));
    Data().Write("Data\\Greets2.jpg", scene_test::SolidBmp(8, 8, 0x00FF00));
    Data().Write("Data\\Greets3.jpg", scene_test::SolidBmp(8, 8, 0x0000FF));
  }

  // The frame at the scene's own time, its first frame having been drawn at 0. The driver's
  // timer reads the same milliseconds.
  void RenderAt(::Test& scene, Timer& timer, std::int64_t milliseconds) {
    SetClockMilliseconds(0);
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 101.5f)));
    SetClockMilliseconds(milliseconds);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 101.5f)));
  }
};

// The scale S of the deformation with every timer reading 0, written out again in double
// precision.
double ScaleAtRest(double x, double y, double z) {
  const double a = std::fabs(std::sin(0.9 * z + 0.65 * y + 0.8 * x));
  const double c = 2.75 * std::sin(z * y) + 1.5;
  const double d = a * std::fabs(std::cos(c + 0.4351 * z + y));
  const double g = d + std::fabs(std::sin(std::sin(1.7082131 * z)));
  return g + std::fabs(std::cos(std::sqrt(2.0 * z * z + x * x)));
}

TEST(TestBlob, WithEveryReadingZeroEachPointIsScaledAndTurnedAQuarter) {
  const float zero[7] = {};
  const D3DXVECTOR3 points[] = {{0.8f, 0.0f, 0.0f},
                                {0.0f, 0.8f, 0.0f},
                                {0.0f, 0.0f, 0.8f},
                                {0.3f, -0.5f, 0.4f},
                                {-0.6f, 0.2f, -0.1f}};
  for (const D3DXVECTOR3& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    const double s = ScaleAtRest(p.x, p.y, p.z);
    ASSERT_GT(s, 0.0);
    ASSERT_LT(s, 3.0);
    const D3DXVECTOR3 moved = TestBlobPoint(p, zero);
    EXPECT_NEAR(moved.x, -s * p.z, 1e-5);
    EXPECT_NEAR(moved.y, s * p.y, 1e-5);
    EXPECT_NEAR(moved.z, s * p.x, 1e-5);
  }
}

TEST(TestBlob, TheCentreStaysAtTheCentre) {
  const float readings[7] = {1234, 5678, 9012, 3456, 7890, 1357, 2468};
  const D3DXVECTOR3 moved = TestBlobPoint(D3DXVECTOR3(0, 0, 0), readings);
  EXPECT_EQ(moved.x, 0.0f);
  EXPECT_EQ(moved.y, 0.0f);
  EXPECT_EQ(moved.z, 0.0f);
}

TEST(TestBlob, EachReadingMovesThePoint) {
  // Every one of the seven readings enters the formula: changing any one of them alone moves a
  // point off the axes.
  const D3DXVECTOR3 p(0.3f, -0.5f, 0.4f);
  const float base[7] = {1000, 2000, 3000, 4000, 5000, 6000, 7000};
  const D3DXVECTOR3 reference = TestBlobPoint(p, base);
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    float readings[7];
    for (int i = 0; i < 7; ++i) readings[i] = base[i];
    readings[k] += 700.0f;
    const D3DXVECTOR3 moved = TestBlobPoint(p, readings);
    EXPECT_GT(std::fabs(moved.x - reference.x) + std::fabs(moved.y - reference.y) +
                  std::fabs(moved.z - reference.z),
              1e-4f);
  }
}

TEST(TestPanels, EachPanelIsShownInItsWindowWithItsEasedTarget) {
  struct Case {
    float t;
    int panel;
    bool shown;
    float targetX;
  };
  const Case cases[] = {
      {2.49f, 0, false, 0},  {2.5f, 0, true, 5},    {6.25f, 0, true, 0},  {10.0f, 0, true, -5},
      {10.01f, 0, false, 0}, {9.99f, 1, false, 0},  {10.0f, 1, true, -5}, {13.75f, 1, true, 0},
      {17.5f, 1, true, 5},   {17.51f, 1, false, 0}, {17.5f, 2, true, 5},  {21.75f, 2, true, 0},
      {26.0f, 2, true, -5},  {26.01f, 2, false, 0}, {0.0f, 2, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " panel " << c.panel);
    D3DXVECTOR3 target(99, 99, 99);
    ASSERT_EQ(TestPanelTarget(c.panel, c.t, &target), c.shown);
    if (!c.shown) continue;
    EXPECT_NEAR(target.x, c.targetX, 1e-5f);
    EXPECT_EQ(target.y, 0.0f);
    EXPECT_EQ(target.z, 0.0f);
  }
}

TEST_F(TestSceneTest, TheBlobIsDrawnThreeTimesAddedAndSmeared) {
  ::Test scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  SetClockMilliseconds(1000);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 101.5f)));
  ASSERT_EQ(device.TargetClears(), (std::vector<D3DCOLOR>{0x262626}));
  const std::vector<DrawRecord>& draws = device.Draws();
  ASSERT_EQ(draws.size(), 3u);
  const float offsets[] = {0.0f, 0.15f, 0.25f};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const DrawRecord& blob = draws[k];
    EXPECT_EQ(blob.vertexCount, 6u);
    EXPECT_EQ(blob.primitiveCount, 8u);
    EXPECT_EQ(blob.alphaBlend, 1u);
    EXPECT_EQ(blob.destBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(blob.zWrite, 0u);
    EXPECT_EQ(blob.cullMode, static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(blob.lighting, 1u);
    EXPECT_EQ(blob.specular, 1u);
    EXPECT_EQ(blob.ambient, 0xFFFFFFFFu);
    EXPECT_TRUE(blob.depthClearedBefore);
    EXPECT_EQ(blob.texture, draws[0].texture);
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 1000.0f * 0.00063f + offsets[k]);
    EXPECT_TRUE(SameMatrix(blob.world, turn, 1e-5f));
    EXPECT_TRUE(SameMatrix(blob.view, LookAt(0, 0, -2, 0, -0.5f, 0), 1e-6f));
  }
  // The wide lens: cot(fov / 2) for fov 1.6981583.
  EXPECT_NEAR(draws[0].projection.m[1][1], 1.0f / std::tan(1.6981583f / 2.0f), 1e-5f);
}

TEST_F(TestSceneTest, TheBlobIsDeformedFromItsRestShapeEveryFrame) {
  ::Test scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  const float zero[7] = {};
  // Two frames at the same reading give the same shape: nothing accumulates.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 101.5f)));
    const DrawRecord& blob = device.Draws()[0];
    const D3DXVECTOR3 rest[] = {{0.8f, 0, 0},  {-0.8f, 0, 0}, {0, 0.8f, 0},
                                {0, -0.8f, 0}, {0, 0, 0.8f},  {0, 0, -0.8f}};
    for (int i = 0; i < 6; ++i) {
      const D3DXVECTOR3 expected = TestBlobPoint(rest[i], zero);
      EXPECT_FLOAT_EQ(blob.positions[3 * i], expected.x) << "vertex " << i;
      EXPECT_FLOAT_EQ(blob.positions[3 * i + 1], expected.y) << "vertex " << i;
      EXPECT_FLOAT_EQ(blob.positions[3 * i + 2], expected.z) << "vertex " << i;
    }
  }
}

TEST_F(TestSceneTest, ThePanelsAreDrawnTwiceEachInTheirWindows) {
  struct Case {
    std::int64_t milliseconds;
    std::vector<float> targetsX;  // one per panel shown
  };
  const Case cases[] = {
      {0, {}},
      {2400, {}},
      {6250, {0.0f}},
      {10000, {-5.0f, -5.0f}},  // panel 1 at its end and panel 2 at its start
      {17500, {5.0f, 5.0f}},
      {26100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    ::Test scene;
    ASSERT_FALSE(IsFailure(scene.Init(&device)));
    Timer timer;
    RenderAt(scene, timer, c.milliseconds);
    const std::vector<DrawRecord>& draws = device.Draws();
    ASSERT_EQ(draws.size(), 3 + 2 * c.targetsX.size());
    for (std::size_t p = 0; p < c.targetsX.size(); ++p) {
      const DrawRecord& nearer = draws[3 + 2 * p];
      const DrawRecord& farther = draws[4 + 2 * p];
      EXPECT_TRUE(SameMatrix(nearer.view, LookAt(0, 0, -3, c.targetsX[p], 0, 0), 1e-4f));
      EXPECT_TRUE(SameMatrix(farther.view, LookAt(0, 0, -3.15f, c.targetsX[p], 0, 0), 1e-4f));
      EXPECT_EQ(nearer.texture, farther.texture);
      EXPECT_NE(nearer.texture, draws[0].texture);
      for (const DrawRecord* panel : {&nearer, &farther}) {
        EXPECT_EQ(panel->vertexCount, 4u);
        EXPECT_EQ(panel->lighting, 0u);
        // Additive and culling off carry over from the blob.
        EXPECT_EQ(panel->destBlend, static_cast<DWORD>(D3DBLEND_ONE));
        EXPECT_EQ(panel->cullMode, static_cast<DWORD>(D3DCULL_NONE));
        EXPECT_TRUE(SameMatrix(panel->world, LookAt(0, 0, 0, 0, 0, 1), 0.0f));
        EXPECT_TRUE(SameMatrix(panel->projection, draws[3].projection, 0.0f));
      }
    }
    if (c.targetsX.size() == 2) {
      EXPECT_NE(draws[3].texture, draws[5].texture);
    }
  }
}

TEST_F(TestSceneTest, FailedDrawsGoToTheDebuggerOutputAndTheFrameStillSucceeds) {
  ::Test scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  LoseDevice(device);
  Timer timer;
  SetClockMilliseconds(0);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 101.5f)));
  SetClockMilliseconds(10000);  // three blob draws and four panel draws, all refused
  EXPECT_FALSE(IsFailure(scene.Render(&timer, 111.5f)));
  EXPECT_EQ(debugOutput, std::vector<std::string>(3 + 7, StatusText(-28)));
}

TEST_F(TestSceneTest, PictureAddsTheCrossingPanelOntoTheGrey) {
  ::Test scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  Timer timer;
  // Before the first panel: only the black blob, which adds at most a blue highlight.
  RenderAt(scene, timer, 1000);
  scene_test::Frame frame = scene_test::PresentFrame(device);
  EXPECT_TRUE(NearColour(frame.At(4, 4), 0x262626, 2));
  EXPECT_TRUE(NearColour(frame.At(40, 240) & 0xFFFF00, 0x262600, 2));

  // Halfway through panel 1 the red greeting fills the width, added twice onto the grey.
  SetClockMilliseconds(6250);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 107.75f)));
  frame = scene_test::PresentFrame(device);
  EXPECT_TRUE(NearColour(frame.At(40, 240) & 0xFFFF00, 0xFF2600, 2));
  EXPECT_TRUE(NearColour(frame.At(600, 240) & 0xFFFF00, 0xFF2600, 2));
  // Above and below the panel the grey stays.
  EXPECT_TRUE(NearColour(frame.At(320, 4), 0x262626, 2));
  EXPECT_TRUE(NearColour(frame.At(320, 476), 0x262626, 2));
}

}  // namespace
