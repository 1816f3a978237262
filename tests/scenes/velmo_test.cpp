// Velmo: the sphere's pulse, the tunnel, one cube per fourth sphere point, the texture switch,
// the flash and one picture. The skeleton's guards and load failures are in
// scene_skeleton_test.cpp.
#include "scenes/velmo.h"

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
using scene_test::VelmoProbe;

constexpr std::size_t kTunnelDraws = 10;

class VelmoTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteAllData();
  }

  void WriteAllData() {
    Data().Write("Data\\Bol.msh", scene_test::RingMsh(8));
    Data().Write("Data\\Cube.msh", scene_test::OctahedronMsh(10.0f));
    // A faint first tunnel texture and a black second one, so the flash can be read alone.
    Data().Write("Data\\Velmo2.jpg", scene_test::SolidBmp(8, 8, 0x101010));
    Data().Write("Data\\Velmo.jpg", scene_test::SolidBmp(8, 8, 0x000000));
  }

  // The frame at the scene's own time, its first frame having been drawn at 0. The driver's
  // timer reads the same milliseconds.
  void RenderAt(Velmo& scene, Timer& timer, std::int64_t milliseconds) {
    SetClockMilliseconds(0);
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
    SetClockMilliseconds(milliseconds);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
  }
};

// A sphere stand-in: n points with a rest copy, as a loaded mesh has.
void FillPoints(Mesh& mesh, int n) {
  mesh.Free();
  mesh.vertexCount = n;
  mesh.vertices = new float[3 * n];
  mesh.restVertices = new float[3 * n];
  for (int i = 0; i < 3 * n; ++i) {
    mesh.restVertices[i] = 0.25f * static_cast<float>(i % 7) - 0.7f;
    mesh.vertices[i] = 0.0f;
  }
}

// Every vertex is exactly factor times its rest position.
::testing::AssertionResult ScaledBy(const Mesh& mesh, float factor) {
  for (int i = 0; i < 3 * mesh.vertexCount; ++i) {
    if (mesh.vertices[i] != factor * mesh.restVertices[i]) {
      return ::testing::AssertionFailure() << "coordinate " << i << " is " << mesh.vertices[i]
                                           << ", not " << factor << " x " << mesh.restVertices[i];
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(VelmoPulse, HoldAndSwellTakeTurnsEveryFourTenths) {
  struct Case {
    float t;
    bool swell;
  };
  const Case cases[] = {{0.0f, false},  {0.2f, false},  {0.4f, false}, {0.41f, true},
                        {0.8f, true},   {0.81f, false}, {1.2f, false}, {1.21f, true},
                        {1.61f, false}, {13.0f, false}, {13.3f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(VelmoIsSwellFrame(c.t), c.swell);
  }
}

TEST(VelmoPulse, HoldPhasesScaleByExactlyThreeOneThree) {
  Mesh sphere;
  FillPoints(sphere, 40);
  VelmoPulse pulse;

  PulseVelmoSphere(&sphere, 0.0f, &pulse);
  EXPECT_TRUE(ScaledBy(sphere, 3.0f));
  EXPECT_EQ(pulse.a, -1.0f);
  EXPECT_EQ(pulse.c, 1.0f);
  EXPECT_TRUE(pulse.h);
  // Later frames of the same hold phase keep the size.
  PulseVelmoSphere(&sphere, 0.3f, &pulse);
  EXPECT_TRUE(ScaledBy(sphere, 3.0f));

  // A swell frame lets a decay by 0.9997 per vertex and ends the hold.
  PulseVelmoSphere(&sphere, 0.5f, &pulse);
  EXPECT_FALSE(pulse.h);
  float decayed = -1.0f;
  for (int i = 0; i < 40; ++i) decayed = decayed * 0.9997f;
  EXPECT_EQ(pulse.a, decayed);
  for (int i = 0; i < 3 * sphere.vertexCount; ++i) {
    if (sphere.restVertices[i] == 0.0f) continue;
    const float factor = sphere.vertices[i] / sphere.restVertices[i];
    EXPECT_GT(factor, 0.0f) << i;
    EXPECT_LT(factor, 2.8f * 3.0f) << i;
  }

  PulseVelmoSphere(&sphere, 0.9f, &pulse);
  EXPECT_TRUE(ScaledBy(sphere, 1.0f));
  EXPECT_EQ(pulse.a, 1.0f);
  EXPECT_EQ(pulse.c, 0.0f);
  PulseVelmoSphere(&sphere, 1.3f, &pulse);
  PulseVelmoSphere(&sphere, 1.7f, &pulse);
  EXPECT_TRUE(ScaledBy(sphere, 3.0f));
}

TEST(VelmoTiming, TheTextureSwitchesJustAfter575) {
  EXPECT_FALSE(VelmoUsesSecondTexture(0.0f));
  EXPECT_FALSE(VelmoUsesSecondTexture(5.75f));
  EXPECT_TRUE(VelmoUsesSecondTexture(std::nextafter(5.75f, 6.0f)));
}

TEST(VelmoTiming, TheDriftRunsBackwardsAfter1275) {
  EXPECT_FLOAT_EQ(VelmoDriftPhase(1000.0f, 1.0f), 0.23f);
  EXPECT_FLOAT_EQ(VelmoDriftPhase(12750.0f, 12.75f), 12750.0f * 0.00023f);
  EXPECT_FLOAT_EQ(VelmoDriftPhase(12751.0f, 12.751f), 12751.0f * -0.00023f);
}

TEST(VelmoTiming, TheFlashFadesFromGrey190ToNothing) {
  struct Case {
    float t;
    bool shown;
    int grey;
  };
  const Case cases[] = {{6.2499f, false, 0}, {6.25f, true, 190}, {7.0f, true, 109},
                        {7.5f, true, 55},    {8.0f, true, 0},    {8.0001f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ASSERT_EQ(VelmoFlashShown(c.t), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(VelmoFlashGrey(c.t), c.grey);
    EXPECT_EQ(VelmoFlashColor(c.t), static_cast<std::uint32_t>(c.grey) * 0x01010101u);
  }
  EXPECT_EQ(VelmoFlashColor(6.25f), 0xBEBEBEBEu);
}

TEST_F(VelmoTest, OneCubeIsDrawnAfterEveryFourthSpherePoint) {
  struct Case {
    int points;
    std::size_t cubes;
  };
  const Case cases[] = {{1, 1}, {4, 1}, {5, 2}, {8, 2}, {10, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Data().Write("Data\\Bol.msh", scene_test::RingMsh(c.points));
    Velmo scene;
    ASSERT_FALSE(IsFailure(scene.Init(&device)));
    Timer timer;
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
    EXPECT_EQ(device.Draws().size(), kTunnelDraws + c.cubes);
  }
}

TEST_F(VelmoTest, TheFirstFrameHoldsTheSphereAtThreeTimesItsSize) {
  Velmo scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  SetClockMilliseconds(2000);  // the driver's timer has run; the scene's own clock starts now
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
  EXPECT_EQ(VelmoProbe::Pulse().a, -1.0f);
  EXPECT_EQ(VelmoProbe::Pulse().c, 1.0f);
  EXPECT_TRUE(VelmoProbe::Pulse().h);

  const std::vector<DrawRecord>& draws = device.Draws();
  ASSERT_EQ(draws.size(), kTunnelDraws + 2);
  for (int cube = 0; cube < 2; ++cube) {
    SCOPED_TRACE(cube);
    const int i = 4 * cube;
    const float angle = 6.2831853f * static_cast<float>(i) / 8.0f;
    const DrawRecord& draw = draws[kTunnelDraws + cube];
    // The ring's point, scaled by 0.05 at load and by exactly 3 by the hold.
    EXPECT_TRUE(SameMatrix(draw.view,
                           LookAt(0, 0, -48, 3.0f * 0.05f * 100.0f * std::cos(angle),
                                  3.0f * 0.05f * 100.0f * std::sin(angle), 0),
                           1e-4f));
    D3DXMATRIX x, y, z;
    const float turn = 2000.0f * 0.0012f + static_cast<float>(i);
    D3DXMatrixRotationX(&x, turn);
    D3DXMatrixRotationY(&y, turn);
    D3DXMatrixRotationZ(&z, turn);
    D3DXMatrixMultiply(&x, &x, &y);
    D3DXMatrixMultiply(&x, &x, &z);
    EXPECT_TRUE(SameMatrix(draw.world, x, 1e-5f));
    EXPECT_EQ(draw.vertexCount, 6u);
    EXPECT_EQ(draw.colours[0], 0x232323u);
    EXPECT_EQ(draw.texture, nullptr);
    EXPECT_EQ(draw.lighting, 1u);
    EXPECT_EQ(draw.ambient, 0u);
    EXPECT_EQ(draw.shadeMode, static_cast<DWORD>(D3DSHADE_FLAT));
    EXPECT_EQ(draw.cullMode, static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(draw.alphaBlend, 0u);
  }
}

TEST_F(VelmoTest, TheTunnelIsTenTwistedQuadsFromFarToNear) {
  Velmo scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  SetClockMilliseconds(3000);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
  ASSERT_EQ(device.TargetClears(), (std::vector<D3DCOLOR>{0x262626}));
  const std::vector<DrawRecord>& draws = device.Draws();
  ASSERT_GE(draws.size(), kTunnelDraws);
  const float p = 0.0f;  // the scene's own clock has just started
  const float s = std::sin(p * 10.0f);
  for (std::size_t quad = 0; quad < kTunnelDraws; ++quad) {
    SCOPED_TRACE(quad);
    const DrawRecord& draw = draws[quad];
    const float k = static_cast<float>(quad);
    ASSERT_EQ(draw.vertexCount, 4u);
    EXPECT_EQ(draw.texture, draws[0].texture);
    EXPECT_NE(draw.texture, nullptr);
    EXPECT_EQ(draw.destBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(draw.cullMode, static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(draw.lighting, 0u);
    EXPECT_TRUE(draw.depthClearedBefore);
    EXPECT_TRUE(SameMatrix(draw.view, LookAt(0, 0, -4, 0, 0, 0), 1e-6f));
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, k * 0.03f + 3000.0f * 0.00073f);
    EXPECT_TRUE(SameMatrix(draw.world, turn, 1e-5f));
    // Corner 0 of the sheared square, drifted on its circle.
    const float m = k * 0.003f + p;
    const float alpha = std::sin(k * 0.06f * s + m);
    const float beta = std::cos(k * 0.04f * s + m);
    EXPECT_NEAR(draw.positions[0], 25 * beta - 25 * alpha + 5 * (std::sin(m) + std::cos(m)), 1e-4);
    EXPECT_NEAR(draw.positions[1], 25 * alpha + 25 * beta + 5 * (std::cos(m) - std::sin(m)), 1e-4);
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(draw.positions[3 * corner + 2], (5.0f - k) * 3.0f);
    }
  }
}

TEST_F(VelmoTest, TheTunnelSwitchesToTheSecondTextureAfter575) {
  struct Case {
    std::int64_t milliseconds;
    bool second;
  };
  const Case cases[] = {{0, false}, {5749, false}, {5750, true}, {9000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    Velmo scene;
    ASSERT_FALSE(IsFailure(scene.Init(&device)));
    Timer timer;
    SetClockMilliseconds(0);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
    IDirect3DBaseTexture8* const first = device.Draws()[0].texture;
    SetClockMilliseconds(c.milliseconds);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
    for (std::size_t quad = 0; quad < kTunnelDraws; ++quad) {
      EXPECT_EQ(device.Draws()[quad].texture == first, !c.second) << "quad " << quad;
      EXPECT_NE(device.Draws()[quad].texture, nullptr);
    }
  }
}

TEST_F(VelmoTest, TheFlashIsAFullScreenGreyAddedLast) {
  struct Case {
    std::int64_t milliseconds;
    bool shown;
    D3DCOLOR colour;
  };
  const Case cases[] = {
      {6249, false, 0}, {6250, true, 0xBEBEBEBE}, {8000, true, 0}, {8001, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    Velmo scene;
    ASSERT_FALSE(IsFailure(scene.Init(&device)));
    Timer timer;
    RenderAt(scene, timer, c.milliseconds);
    const std::vector<DrawRecord>& draws = device.Draws();
    ASSERT_EQ(draws.size(), kTunnelDraws + 2 + (c.shown ? 1 : 0));
    if (!c.shown) continue;
    const DrawRecord& flash = draws.back();
    ASSERT_EQ(flash.vertexCount, 4u);
    EXPECT_EQ(flash.colours, std::vector<D3DCOLOR>(4, c.colour));
    EXPECT_EQ(flash.texture, nullptr);
    EXPECT_EQ(flash.lighting, 0u);
    EXPECT_EQ(flash.destBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_TRUE(SameMatrix(flash.view, LookAt(0, 0, -1, 0, 0, 0), 1e-6f));
    EXPECT_TRUE(SameMatrix(flash.world, LookAt(0, 0, 0, 0, 0, 1), 0.0f));
    // BuildQuad(1.6, 2.25): corner 0 at (0.8, -1.125, 0).
    EXPECT_EQ(flash.positions[0], 0.8f);
    EXPECT_EQ(flash.positions[1], -1.125f);
    EXPECT_EQ(flash.positions[2], 0.0f);
  }
}

TEST_F(VelmoTest, FailedDrawsGoToTheDebuggerOutputAndTheFrameStillSucceeds) {
  Velmo scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  LoseDevice(device);
  Timer timer;
  EXPECT_FALSE(IsFailure(scene.Render(&timer, 130.0f)));
  EXPECT_EQ(debugOutput, std::vector<std::string>(kTunnelDraws + 2, StatusText(-28)));
}

TEST_F(VelmoTest, PictureShowsTheTunnelThenTheFlashOverEverything) {
  Velmo scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  Timer timer;
  SetClockMilliseconds(0);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 128.5f)));
  scene_test::Frame frame = scene_test::PresentFrame(device);
  const std::uint32_t tunnel = frame.At(4, 4);
  // Each quad not behind the near plane covers the screen and adds its faint grey: the six in
  // front of it, and the seventh (z = -3), which lies exactly on it at depth 0 and so is kept.
  EXPECT_TRUE(NearColour(frame.At(635, 475), tunnel, 2));
  EXPECT_TRUE(NearColour(tunnel, 0x262626 + 7 * 0x101010, 3));

  // The flash adds grey 190 onto the grey background (the second texture is black).
  SetClockMilliseconds(6250);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 134.75f)));
  frame = scene_test::PresentFrame(device);
  for (const auto& [x, y] :
       {std::pair{4, 4}, std::pair{635, 4}, std::pair{4, 475}, std::pair{635, 475}}) {
    EXPECT_TRUE(NearColour(frame.At(x, y), 0x262626 + 0xBEBEBE, 2)) << x << ", " << y;
  }
}

}  // namespace
