// ZwartEnWit: the shared generator's draws for the clouds, the flight camera's path, the terrain
// sheet and its restore, the draws of a frame and one picture. The skeleton's guards and load
// failures are in scene_skeleton_test.cpp.
#include "scenes/zwart_en_wit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "formats/heightmap_format.h"
#include "platform/timer.h"
#include "scenes/shared_random.h"
#include "support/scene_fixture.h"
#include "support/scene_probes.h"

namespace {

namespace heightmap = formats::heightmap;
using scene_test::LookAt;
using scene_test::NearColour;
using scene_test::SameMatrix;

// The heightmap sample of column l in row j of the stand-in file: a ramp with negative values.
std::int8_t Sample(int l, int j) { return static_cast<std::int8_t>((l * 7 + j * 3) % 200 - 100); }

class ZwartEnWitTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    WriteAllData();
  }

  void WriteAllData() {
    scene_test::Bytes heights;
    for (int j = 0; j < heightmap::kTerrainSide; ++j) {
      for (int l = 0; l < heightmap::kTerrainSide; ++l)
        heightmap::AppendSample(heights, Sample(l, j));
    }
    Data().Write("Data\\Scape1_.raw", heights);
    // Black light sprites add nothing and white dark sprites multiply by one, so the clouds
    // leave the picture alone unless a test wants them seen.
    Data().Write("Data\\WhiteParticle.bmp", scene_test::SolidBmp(8, 8, 0x000000));
    Data().Write("Data\\BlackParticle.bmp", scene_test::SolidBmp(8, 8, 0xFFFFFF));
    Data().Write("Data\\Checker.jpg", scene_test::SolidBmp(8, 8, 0x00FF00));
    Data().Write("Data\\LafBlauwtje.jpg", scene_test::SolidBmp(8, 8, 0x0000FF));
  }

  // Init, then one frame after the given milliseconds of the scene's own time (the driver's
  // timer started with the scene).
  std::vector<DrawRecord> FrameAt(ZwartEnWit& scene, std::int64_t sceneMilliseconds) {
    SetClockMilliseconds(0);
    Timer timer;
    EXPECT_FALSE(IsFailure(scene.Render(&timer, 80.0f)));
    SetClockMilliseconds(sceneMilliseconds);
    device.Forget();
    EXPECT_FALSE(IsFailure(scene.Render(&timer, 80.0f)));
    return device.Draws();
  }
};

void ExpectVector(const D3DXVECTOR3& got, float x, float y, float z, float tolerance) {
  EXPECT_NEAR(got.x, x, tolerance);
  EXPECT_NEAR(got.y, y, tolerance);
  EXPECT_NEAR(got.z, z, tolerance);
}

TEST(ZwartEnWitCloud, TheFirstPointsComeFromTheGeneratorStartedAtOne) {
  SeedSharedRandom(1);
  Mesh cloud;
  FillZwartEnWitCloud(&cloud, 33, 31);
  ASSERT_EQ(cloud.vertexCount, 1500);
  EXPECT_EQ(cloud.faceCount, 0);
  EXPECT_FLOAT_EQ(cloud.vertices[0], 0.36f);
  EXPECT_FLOAT_EQ(cloud.vertices[1], -0.18f);
  EXPECT_FLOAT_EQ(cloud.vertices[2], -2.79f);
  EXPECT_FLOAT_EQ(cloud.vertices[3], 0.45f);
  EXPECT_FLOAT_EQ(cloud.vertices[4], 0.0f);
  EXPECT_FLOAT_EQ(cloud.vertices[5], -1.17f);
}

TEST(ZwartEnWitCloud, EveryCoordinateStaysInItsRange) {
  struct Case {
    int yCentre, zCentre;
    float yLow, yHigh, zLow, zHigh;
  };
  const Case cases[] = {{33, 31, -2.7f, 2.97f, -2.88f, 2.79f},
                        {31, 33, -2.88f, 2.79f, -2.7f, 2.97f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yCentre);
    Mesh cloud;
    FillZwartEnWitCloud(&cloud, c.yCentre, c.zCentre);
    for (int i = 0; i < cloud.vertexCount; ++i) {
      ASSERT_GE(cloud.vertices[3 * i], -3.961f);
      ASSERT_LE(cloud.vertices[3 * i], 4.051f);
      ASSERT_GE(cloud.vertices[3 * i + 1], c.yLow - 0.001f);
      ASSERT_LE(cloud.vertices[3 * i + 1], c.yHigh + 0.001f);
      ASSERT_GE(cloud.vertices[3 * i + 2], c.zLow - 0.001f);
      ASSERT_LE(cloud.vertices[3 * i + 2], c.zHigh + 0.001f);
      ASSERT_EQ(cloud.restVertices[3 * i + 1], cloud.vertices[3 * i + 1]);
    }
  }
}

TEST(ZwartEnWitCamera, FollowsTheKeyViewsSegmentBySegment) {
  struct Case {
    float t;
    D3DXVECTOR3 position, target;
  };
  const Case exact[] = {
      {0.0f, {0, 0, -1}, {0, -0.45f, 0}},            // K1 on the first frame
      {4.7f, {0, 0, -3}, {0, -0.05f, 0}},            // K2: segment 2 wins on the shared bound
      {6.4f, {0, 1, -3}, {0, -0.45f, -2.45f}},       // K3
      {11.2f, {0, 3, -1}, {2.45f, -1.05f, -2.45f}},  // K4
      {12.9f, {0, 0, -6}, {12, -4.45f, 0}},          // K5
      {17.8f, {0, 0, -1}, {0, -3.45f, 0}},           // K6
      {19.6f, {0, 0, -12}, {0, -3.45f, 0}},          // K7
      {29.51f, {0, 0, -4}, {0, 0, 0}},               // past the path: the default camera
      {100.0f, {0, 0, -4}, {0, 0, 0}},
  };
  for (const Case& c : exact) {
    SCOPED_TRACE(c.t);
    const Camera camera = ZwartEnWitCameraAt(c.t);
    EXPECT_EQ(camera.position.x, c.position.x);
    EXPECT_EQ(camera.position.y, c.position.y);
    EXPECT_EQ(camera.position.z, c.position.z);
    EXPECT_EQ(camera.target.x, c.target.x);
    EXPECT_EQ(camera.target.y, c.target.y);
    EXPECT_EQ(camera.target.z, c.target.z);
    EXPECT_FLOAT_EQ(camera.fov, 0.7853982f);
  }
}

TEST(ZwartEnWitCamera, EasesBetweenKeys) {
  // Halfway through segment 7, halfway from K7 back to K6.
  Camera camera = ZwartEnWitCameraAt(19.6f + 9.9f / 2.0f);
  ExpectVector(camera.position, 0.0f, 0.0f, -6.5f, 1e-4f);
  ExpectVector(camera.target, 0.0f, -3.45f, 0.0f, 1e-5f);
  // The end of segment 7 is K6 again; a quarter into segment 1 has moved (1 - cos(pi/4)) / 2.
  camera = ZwartEnWitCameraAt(29.5f);
  ExpectVector(camera.position, 0.0f, 0.0f, -1.0f, 1e-4f);
  camera = ZwartEnWitCameraAt(4.7f / 4.0f);
  const float f = (1.0f - std::cos(3.14159265f / 4.0f)) / 2.0f;
  ExpectVector(camera.position, 0.0f, 0.0f, -1.0f - 2.0f * f, 1e-4f);
  ExpectVector(camera.target, 0.0f, -0.45f + 0.4f * f, 0.0f, 1e-4f);
}

TEST_F(ZwartEnWitTest, InitTakesExactly9000DrawsFromTheSharedGenerator) {
  SeedSharedRandom(1);
  ZwartEnWit scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  std::uint32_t state = 1;
  for (int i = 0; i < 9001; ++i) state = state * 214013u + 2531011u;
  EXPECT_EQ(DrawSharedRandom(), static_cast<int>((state >> 16) & 0x7FFF));
}

TEST_F(ZwartEnWitTest, AFrameDrawsBothCloudsThenTheTerrainThenTheSheet) {
  SeedSharedRandom(1);
  ZwartEnWit scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 74.5f)));
  const std::vector<DrawRecord>& draws = device.Draws();
  ASSERT_EQ(draws.size(), 4u);
  ASSERT_EQ(device.TargetClears(), (std::vector<D3DCOLOR>{0x262626}));

  const DrawRecord& light = draws[0];
  ASSERT_EQ(light.vertexCount, 4u * 1500u);
  EXPECT_EQ(light.destBlend, static_cast<DWORD>(D3DBLEND_ONE));
  EXPECT_EQ(light.srcBlend, static_cast<DWORD>(D3DBLEND_SRCALPHA));
  EXPECT_EQ(light.colours[0], 0x454545u);
  EXPECT_EQ(light.fog, 0u);
  EXPECT_TRUE(SameMatrix(light.view, LookAt(0, 0, -5, 0, 0, 0), 1e-6f));
  // With no time passed the cloud is not turned, so sprite corner 0 is the point plus (s, s, 0).
  EXPECT_NEAR(light.positions[0], 0.36f + 0.021f, 1e-6f);
  EXPECT_NEAR(light.positions[1], -0.18f + 0.021f, 1e-6f);
  EXPECT_NEAR(light.positions[2], -2.79f, 1e-6f);
  EXPECT_NEAR(light.positions[12], 0.45f + 0.021f, 1e-6f);
  EXPECT_NEAR(light.positions[13], 0.021f, 1e-6f);
  EXPECT_NEAR(light.positions[14], -1.17f, 1e-6f);

  const DrawRecord& dark = draws[1];
  ASSERT_EQ(dark.vertexCount, 4u * 1500u);
  EXPECT_EQ(dark.srcBlend, static_cast<DWORD>(D3DBLEND_SRCALPHASAT));
  EXPECT_EQ(dark.destBlend, static_cast<DWORD>(D3DBLEND_SRCCOLOR));
  EXPECT_EQ(dark.colours[0], 0xFFFFFFu);
  EXPECT_NE(dark.texture, light.texture);

  const DrawRecord& terrain = draws[2];
  ASSERT_EQ(terrain.vertexCount, 4096u);
  EXPECT_EQ(terrain.primitiveCount, 126u * 63u);
  EXPECT_EQ(terrain.lighting, 1u);
  EXPECT_EQ(terrain.specular, 1u);
  EXPECT_EQ(terrain.ambient, 0x252525u);
  EXPECT_EQ(terrain.fog, 1u);
  EXPECT_TRUE(terrain.depthClearedBefore);
  // The flight camera stands at K1 on the scene's first frame.
  EXPECT_TRUE(SameMatrix(terrain.view, LookAt(0, 0, -1, 0, -0.45f, 0), 1e-6f));

  const DrawRecord& sheet = draws[3];
  ASSERT_EQ(sheet.vertexCount, 4096u);
  EXPECT_EQ(sheet.lighting, 0u);
  EXPECT_EQ(sheet.fog, 1u);
  EXPECT_FALSE(sheet.depthClearedBefore);
  EXPECT_NE(sheet.texture, terrain.texture);
  EXPECT_TRUE(SameMatrix(sheet.view, terrain.view, 0.0f));
  EXPECT_TRUE(SameMatrix(sheet.world, terrain.world, 0.0f));

  // The fog is off again once the frame is done.
  DWORD fog = 1;
  device.GetD3DDevice()->GetRenderState(D3DRS_FOGENABLE, &fog);
  EXPECT_EQ(fog, 0u);
}

TEST_F(ZwartEnWitTest, TheSheetIsTheTerrainFlattenedAndTheTerrainComesBackEveryFrame) {
  ZwartEnWit scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    SetClockMilliseconds(frame * 1000);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 75.0f)));
    ASSERT_EQ(device.Draws().size(), 4u);
    const DrawRecord& terrain = device.Draws()[2];
    const DrawRecord& sheet = device.Draws()[3];
    for (int j = 0; j < heightmap::kTerrainSide; ++j) {
      for (int l = 0; l < heightmap::kTerrainSide; ++l) {
        const int i = j * heightmap::kTerrainSide + l;
        ASSERT_FLOAT_EQ(terrain.positions[3 * i + 1],
                        1.0f - static_cast<float>(Sample(l, j)) / heightmap::kTerrainDivisor)
            << "vertex " << i;
        ASSERT_EQ(sheet.positions[3 * i + 1], -13.45f) << "vertex " << i;
        ASSERT_EQ(sheet.positions[3 * i], terrain.positions[3 * i]);
        ASSERT_EQ(sheet.positions[3 * i + 2], terrain.positions[3 * i + 2]);
      }
    }
  }
}

TEST_F(ZwartEnWitTest, TheCameraPathRunsOnTheScenesOwnClock) {
  struct Case {
    std::int64_t milliseconds;
    D3DMATRIX view;
  };
  // The driver's timer has run long before the scene is first shown; only the scene's own clock
  // moves the camera.
  const Case cases[] = {
      {0, LookAt(0, 0, -1, 0, -0.45f, 0)},
      {6400, LookAt(0, 1, -3, 0, -0.45f, -2.45f)},
      {24550, LookAt(0, 0, -6.5f, 0, -3.45f, 0)},
      {35000, LookAt(0, 0, -4, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.milliseconds);
    ZwartEnWit scene;
    ASSERT_FALSE(IsFailure(scene.Init(&device)));
    SetClockMilliseconds(-74500);
    Timer timer;
    SetClockMilliseconds(0);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 74.5f)));
    SetClockMilliseconds(c.milliseconds);
    device.Forget();
    ASSERT_FALSE(IsFailure(scene.Render(&timer, 80.0f)));
    ASSERT_EQ(device.Draws().size(), 4u);
    EXPECT_TRUE(SameMatrix(device.Draws()[2].view, c.view, 2e-4f));
  }
}

TEST_F(ZwartEnWitTest, TheSceneClockStartsAtTheFirstFrameAfterEachInit) {
  ZwartEnWit scene;
  Timer timer;
  // A refused Render before Init starts no clock.
  EXPECT_TRUE(IsFailure(scene.Render(&timer, 74.5f)));
  SetClockMilliseconds(5000);
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 74.5f)));
  EXPECT_TRUE(SameMatrix(device.Draws()[2].view, LookAt(0, 0, -1, 0, -0.45f, 0), 1e-6f));

  // Released and initialised again, the path starts over at K1.
  SetClockMilliseconds(15000);
  scene.Release();
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(20000);
  device.Forget();
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 74.5f)));
  EXPECT_TRUE(SameMatrix(device.Draws()[2].view, LookAt(0, 0, -1, 0, -0.45f, 0), 1e-6f));
}

TEST_F(ZwartEnWitTest, TheCloudsAndTheTerrainTurnWithTheDriversTimer) {
  ZwartEnWit scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  SetClockMilliseconds(10000);
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 84.5f)));
  ASSERT_EQ(device.Draws().size(), 4u);
  // The terrain turns about y by ms x 0.00028: its world matrix is that rotation.
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, 10000.0f * 0.00028f);
  EXPECT_TRUE(SameMatrix(device.Draws()[2].world, turn, 1e-5f));
  // The clouds carry their rotation in the sprite positions: turned, the first light sprite is
  // no longer where the unturned point would put it.
  EXPECT_GT(std::fabs(device.Draws()[0].positions[0] - (0.36f + 0.021f)), 1e-3f);
}

TEST_F(ZwartEnWitTest, FailedDrawsGoToTheDebuggerOutputAndTheFrameStillSucceeds) {
  ZwartEnWit scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  LoseDevice(device);
  Timer timer;
  device.Forget();
  EXPECT_FALSE(IsFailure(scene.Render(&timer, 80.0f)));
  EXPECT_TRUE(device.Draws().empty());
  EXPECT_EQ(debugOutput, std::vector<std::string>(4, StatusText(-28)));
}

TEST_F(ZwartEnWitTest, PictureShowsTheGreyBackgroundAndTheFoggedSheetBelow) {
  // Flat ground at height 1, above the camera: seen from below it is culled, and the sheet far
  // beneath shows alone.
  Data().Write("Data\\Scape1_.raw", scene_test::Bytes(heightmap::kTerrainBytes, 0));
  ZwartEnWit scene;
  ASSERT_FALSE(IsFailure(scene.Init(&device)));
  SetClockMilliseconds(0);
  Timer timer;
  ASSERT_FALSE(IsFailure(scene.Render(&timer, 74.5f)));
  const scene_test::Frame frame = scene_test::PresentFrame(device);
  // Above the horizon nothing but the background grey (the fog colour too).
  EXPECT_TRUE(NearColour(frame.At(4, 4), 0x262626, 2));
  EXPECT_TRUE(NearColour(frame.At(635, 4), 0x262626, 2));
  // Low in the picture the blue sheet shows through the grey fog, bluer nearer the camera.
  const std::uint32_t near = frame.At(320, 475);
  const std::uint32_t far = frame.At(320, 300);
  EXPECT_GT(static_cast<int>(near & 0xFF), static_cast<int>((near >> 16) & 0xFF) + 60);
  EXPECT_GT(near & 0xFF, far & 0xFF);
}

}  // namespace
