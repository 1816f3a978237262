// Stekelz: its phases by music time (fog end, spin, strips, flashes), the settings that carry
// over on the mesh object, and pictures of the flashes, the strips and the fog. The skeleton's
// guards and load failures are in scene_skeleton_test.cpp.
#include "scenes/stekelz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"
#include "support/scene_fixture.h"
#include "support/scene_probes.h"

namespace {

using scene_test::AddColours;
using scene_test::Frame;
using scene_test::kSuccess;
using scene_test::NearColour;
using scene_test::StekelzProbe;
using scene_test::Texts;

const std::vector<std::string> kFiles = {"Data\\Bol.msh", "Data\\Stekel.jpg", "Data\\Screes.bmp",
                                         "Data\\Plek.bmp"};
constexpr std::uint32_t kGrey38 = 0x262626;
constexpr std::uint32_t kScreesRgb = 0x302010;
constexpr std::uint32_t kPlekRgb = 0x103020;

// --- The per-frame arithmetic -------------------------------------------------------------------

TEST(StekelzTiming, FogEndGrowsOverSixAndAHalfSeconds) {
  EXPECT_EQ(StekelzFogEnd(13.65f), 0.0f);  // the cloud is fully fog-coloured
  EXPECT_FLOAT_EQ(StekelzFogEnd(16.9f), 1.2f);
  EXPECT_FLOAT_EQ(StekelzFogEnd(20.15f), 2.4f);
  EXPECT_EQ(StekelzFogEnd(20.16f), 2.4f);
  EXPECT_EQ(StekelzFogEnd(30.0f), 2.4f);
  EXPECT_EQ(StekelzFogEnd(47.15f), 2.4f);
  EXPECT_EQ(StekelzFogEnd(10.0f), 2.4f);  // before the window: "otherwise"
  EXPECT_LT(StekelzFogEnd(15.0f), StekelzFogEnd(18.0f));
}

TEST(StekelzTiming, FlashGreyLevelsInAndAroundBothFlashes) {
  struct Case {
    float t;
    std::optional<int> grey;
  };
  const Case cases[] = {
      {13.65f, std::nullopt},
      {20.14f, std::nullopt},
      {20.15f, 190},
      {21.0f, 134},
      {23.0f, 0},
      {23.01f, std::nullopt},
      {30.0f, std::nullopt},
      {33.64f, std::nullopt},
      {33.65f, 190},
      {34.65f, 95},
      {35.65f, 0},
      {35.66f, std::nullopt},
      {47.15f, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(StekelzFlashGrey(c.t), c.grey) << c.t;
}

TEST(StekelzTiming, FlashColoursHoldTheGreyInAllFourBytes) {
  EXPECT_EQ(StekelzFlashColour(*StekelzFlashGrey(20.15f)), 0xBEBEBEBEu);
  EXPECT_EQ(StekelzFlashColour(*StekelzFlashGrey(21.0f)), 0x86868686u);
  EXPECT_EQ(StekelzFlashColour(*StekelzFlashGrey(34.65f)), 0x5F5F5F5Fu);
  EXPECT_EQ(StekelzFlashColour(*StekelzFlashGrey(23.0f)), 0x00000000u);
  EXPECT_NEAR(StekelzScreesFlashFade(21.0f), 56.67f, 0.01f);
  EXPECT_FLOAT_EQ(StekelzPlekFlashFade(34.65f), 95.0f);
  EXPECT_EQ(StekelzFlashGreyOf(0.99f), 190);
  EXPECT_EQ(StekelzFlashGreyOf(1.0f), 189);
}

TEST(StekelzTiming, SpinReversesAtTheBeatsAndTheLaterTestWins) {
  struct Case {
    float t;
    float sign;
  };
  const Case cases[] = {{10.0f, -1.0f},  {13.65f, -1.0f}, {20.14f, -1.0f},
                        {20.15f, 1.0f},  {25.0f, 1.0f},   {33.64f, 1.0f},
                        {33.65f, -1.0f}, {40.0f, -1.0f},  {47.15f, -1.0f}};
  for (const Case& c : cases) EXPECT_EQ(StekelzSpinSign(c.t), c.sign) << c.t;
}

TEST(StekelzTiming, StripPhasesShareTheirBound) {
  EXPECT_FALSE(StekelzScreesPhase(20.14f));
  EXPECT_TRUE(StekelzScreesPhase(20.15f));
  EXPECT_TRUE(StekelzScreesPhase(33.65f));
  EXPECT_FALSE(StekelzScreesPhase(33.66f));
  EXPECT_FALSE(StekelzPlekPhase(33.64f));
  EXPECT_TRUE(StekelzPlekPhase(33.65f));
  EXPECT_TRUE(StekelzPlekPhase(47.15f));
}

// --- The scene ----------------------------------------------------------------------------------

class StekelzTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    UseData(kFiles);
    // A small sphere keeps the cloud in the middle of the screen.
    Data().Write("Data\\Bol.msh", scene_test::SphereMsh(10.0f));
    Data().Write("Data\\Stekel.jpg", scene_test::SolidJpeg(16, 16, 0xFF0000));
    Data().Write("Data\\Screes.bmp", scene_test::SolidBmp(16, 16, kScreesRgb));
    Data().Write("Data\\Plek.bmp", scene_test::SolidBmp(16, 16, kPlekRgb));
  }
};

// A pixel beside the cloud inside the strip, and one outside both.
constexpr int kStripX = 40, kStripY = 240;
constexpr int kCornerX = 5, kCornerY = 5;

TEST_F(StekelzTest, InitLoadsTheSphereAtItsScaleAndBuildsTheStripQuad) {
  StekelzProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  EXPECT_EQ(scene.stripMesh->vertexCount, 4);
  EXPECT_NEAR(scene.stripMesh->vertices[0], 0.53f, 1e-6f);  // BuildQuad(1.06, 0.25)
  EXPECT_NEAR(scene.sphereMesh->restVertices[1], 10.0f * 0.0055f, 1e-6f);
  EXPECT_EQ(Texts(RenderAt(scene, 14.0)), kSuccess);
}

TEST_F(StekelzTest, FlashesBrightenTheWholeScreenByTheirGrey) {
  struct Case {
    double t;
    std::uint32_t added;
  };
  const Case cases[] = {{20.15, 0xBEBEBE}, {21.0, 0x868686},  {23.0, 0x000000},  {23.01, 0x000000},
                        {30.0, 0x000000},  {33.65, 0xBEBEBE}, {34.65, 0x5F5F5F}, {35.66, 0x000000}};
  StekelzProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  for (const Case& c : cases) {
    const Frame frame = PictureAt(scene, c.t);
    EXPECT_TRUE(NearColour(frame.At(kCornerX, kCornerY), AddColours(kGrey38, c.added), 1)) << c.t;
    EXPECT_TRUE(NearColour(frame.At(634, 474), AddColours(kGrey38, c.added), 1)) << c.t;
    // The colour goes back to the default after the flash.
    EXPECT_EQ(scene.meshObject->color, 0x00FFFFFFu) << c.t;
  }
}

TEST_F(StekelzTest, BeforeTheFirstFrontStripTheStripBehindIsOpaqueAndAdditiveAfter) {
  StekelzProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  ASSERT_EQ(Texts(RenderAt(scene, 15.0)), kSuccess);
  EXPECT_FALSE(scene.meshObject->additive);  // no strip yet
  // First strip frame of the scene's life: the strip behind replaces the grey, the one in front
  // adds itself.
  const Frame first = PictureAt(scene, 30.0);
  EXPECT_TRUE(NearColour(first.At(kStripX, kStripY), AddColours(kScreesRgb, kScreesRgb)));
  EXPECT_TRUE(NearColour(first.At(kCornerX, kCornerY), kGrey38, 1));
  EXPECT_TRUE(scene.meshObject->additive);
  EXPECT_FALSE(scene.meshObject->lighting);
  // From then on the strip behind is additive too.
  const Frame second = PictureAt(scene, 30.0);
  EXPECT_TRUE(NearColour(second.At(kStripX, kStripY),
                         AddColours(kGrey38, AddColours(kScreesRgb, kScreesRgb))));
  const Frame plek = PictureAt(scene, 40.0);
  EXPECT_TRUE(
      NearColour(plek.At(kStripX, kStripY), AddColours(kGrey38, AddColours(kPlekRgb, kPlekRgb))));
}

TEST_F(StekelzTest, APlekFrameFirstAlsoDrawsItsStripBehindOpaque) {
  StekelzProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  const Frame frame = PictureAt(scene, 40.0);
  EXPECT_TRUE(NearColour(frame.At(kStripX, kStripY), AddColours(kPlekRgb, kPlekRgb)));
  // Outside the strip only the grey: the strip is 1.06 x 0.25 at distance 1.
  EXPECT_TRUE(NearColour(frame.At(kStripX, 150), kGrey38, 1));
  EXPECT_TRUE(NearColour(frame.At(5, kStripY), kGrey38, 1));
}

TEST_F(StekelzTest, TheCloudRisesOutOfTheFog) {
  StekelzProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  // The largest excess of red over green anywhere in the frame: the sprites are red, the fog and
  // the background grey.
  const auto redness = [](const Frame& frame) {
    int most = -255;
    for (std::size_t i = 0; i + 2 < frame.rgb.size(); i += 3) {
      most = std::max(most, static_cast<int>(frame.rgb[i]) - static_cast<int>(frame.rgb[i + 1]));
    }
    return most;
  };
  const auto brightest = [](const Frame& frame) {
    int most = 0;
    for (std::size_t i = 0; i < frame.rgb.size(); ++i) most = std::max<int>(most, frame.rgb[i]);
    return most;
  };
  const Frame fogged = PictureAt(scene, 13.65);
  EXPECT_LE(redness(fogged), 1);
  // Fog is applied before blending: the fully fogged additive sprites add the fog colour.
  EXPECT_GE(brightest(fogged), 2 * 0x26 - 2);
  const Frame rising = PictureAt(scene, 16.9);
  EXPECT_GT(redness(rising), 20);
  const Frame clear = PictureAt(scene, 30.0);
  EXPECT_GT(redness(clear), redness(rising));
}

TEST_F(StekelzTest, TheCloudSpinsByTheTimerWithTheSignOfThePhase) {
  StekelzProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  struct Case {
    double t;
    float sign;
  };
  const Case cases[] = {{10.0, -1.0f}, {15.0, -1.0f},  {20.15, 1.0f},
                        {30.0, 1.0f},  {33.65, -1.0f}, {40.0, -1.0f}};
  for (const Case& c : cases) {
    ASSERT_EQ(Texts(RenderAt(scene, c.t)), kSuccess);
    const float ms = static_cast<float>(musicTimer->GetMilliseconds());
    const ParticleSystem& cloud = *scene.particleSystem;
    // The last of the three draws is turned 0.1 further on every axis.
    EXPECT_EQ(cloud.rotationX, ms * (c.sign * 0.00013f) + 0.1f) << c.t;
    EXPECT_EQ(cloud.rotationY, ms * (c.sign * 0.00033f) + 0.1f) << c.t;
    EXPECT_EQ(cloud.rotationZ, ms * (c.sign * 0.00023f) + 0.1f) << c.t;
    EXPECT_TRUE(cloud.spikes);
    EXPECT_EQ(cloud.size, 0.015f);
    EXPECT_EQ(cloud.texture, scene.spriteTexture);
  }
  EXPECT_EQ(scene.camera->fov, 0.81599814f);
  EXPECT_EQ(scene.camera->position.z, -1.0f);
  EXPECT_EQ(scene.camera->position.x, 0.0f);
  EXPECT_TRUE(debugOutput.empty());
}

TEST_F(StekelzTest, FailedDrawsGoToTheDebuggerOutputOnly) {
  StekelzProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  LoseDevice(device);
  EXPECT_EQ(Texts(RenderAt(scene, 15.0)), kSuccess);
  EXPECT_EQ(debugOutput, std::vector<std::string>(3, StatusText(-28)));  // three cloud draws
  debugOutput.clear();
  EXPECT_EQ(Texts(RenderAt(scene, 21.0)), kSuccess);
  // Strip behind, three cloud draws, strip in front, flash.
  EXPECT_EQ(debugOutput, std::vector<std::string>(6, StatusText(-28)));
}

}  // namespace
