// Schtar: the ripple, the phases of its own clock, the logo's pulses, what carries over on the
// mesh object, and pictures of its phases. The skeleton's guards and load failures are in
// scene_skeleton_test.cpp.
#include "scenes/schtar.h"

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

using scene_test::AddColours;
using scene_test::Frame;
using scene_test::kSuccess;
using scene_test::NearColour;
using scene_test::SchtarProbe;
using scene_test::Texts;

const std::vector<std::string> kFiles = {"Data\\Bol.msh", "Data\\Bot1.bmp", "Data\\Logo.bmp",
                                         "Data\\Particle.bmp"};
constexpr std::uint32_t kGrey38 = 0x262626;
constexpr std::uint32_t kLogoRgb = 0x405060;

// --- The per-frame arithmetic -------------------------------------------------------------------

// The ripple written out again in double precision, to check its constants and the order of
// its terms.
double ReferenceStretch(double x, double y, double z, double ms) {
  double a =
      std::sin(ms * 0.00053 + z * 1.65 + y * 0.5 + x * 0.3) * std::sqrt(x * x + y * y + z * z);
  const double b = std::cos(std::sin(ms * 0.00034353) * x) * z * 0.423423;
  const double c = std::sin(z * y) + b;
  a = a + std::fabs(std::cos(ms * 0.00052 + c + y));
  a = std::sin(std::cos(ms * 0.00092) * y * x * 1.3828906) * a * 6.0;
  return std::fabs(a) + 1.0;
}

TEST(SchtarRipple, StretchesByTheRippleOfTheFourReadings) {
  const float points[][3] = {
      {0.3f, 0.4f, -0.2f}, {-0.55f, 0.1f, 0.2f}, {0.5f, -0.5f, 0.1f}, {0.01f, 0.54f, 0.0f}};
  for (const auto& p : points) {
    for (const float ms : {0.0f, 1234.0f, 30000.0f, 60750.0f}) {
      const float f = RippleStretch(p[0], p[1], p[2], kSchtarRipple, ms, ms, ms, ms);
      EXPECT_NEAR(f, ReferenceStretch(p[0], p[1], p[2], ms), 2e-4) << p[0] << " " << ms;
      EXPECT_GE(f, 1.0f);  // outward only
    }
  }
}

TEST(SchtarRipple, EachReadingDrivesItsOwnTerm) {
  // Changing only one of the readings changes the result: the four are kept apart.
  const float x = 0.3f, y = 0.4f, z = -0.2f, ms = 5000.0f;
  const float base = RippleStretch(x, y, z, kSchtarRipple, ms, ms, ms, ms);
  EXPECT_NE(base, RippleStretch(x, y, z, kSchtarRipple, ms + 700, ms, ms, ms));
  EXPECT_NE(base, RippleStretch(x, y, z, kSchtarRipple, ms, ms + 700, ms, ms));
  EXPECT_NE(base, RippleStretch(x, y, z, kSchtarRipple, ms, ms, ms + 700, ms));
  EXPECT_NE(base, RippleStretch(x, y, z, kSchtarRipple, ms, ms, ms, ms + 700));
}

TEST(SchtarRipple, MovesEveryVertexAlongItsRayAndKeepsTheOrigin) {
  compat::UseManualClock(0.0);
  Timer timer;
  compat::SetManualClock(12.345);
  Mesh mesh;
  mesh.vertexCount = 3;
  mesh.vertices = new float[9]{};
  mesh.restVertices = new float[9]{0.0f, 0.0f, 0.0f, 0.3f, 0.4f, -0.2f, -0.5f, 0.1f, 0.2f};
  RippleMesh(&mesh, kSchtarRipple, &timer);
  EXPECT_EQ(mesh.vertices[0], 0.0f);
  EXPECT_EQ(mesh.vertices[1], 0.0f);
  EXPECT_EQ(mesh.vertices[2], 0.0f);
  for (int i = 1; i < 3; ++i) {
    const float* rest = mesh.restVertices + 3 * i;
    const float f = RippleStretch(rest[0], rest[1], rest[2], kSchtarRipple, 12345.0f, 12345.0f,
                                  12345.0f, 12345.0f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(mesh.vertices[3 * i + k], f * rest[k]) << i << k;
  }
  // The rest copy is never touched.
  EXPECT_EQ(mesh.restVertices[3], 0.3f);
  compat::UseRealClock();
}

TEST(SchtarPhases, FogUpToFifteenSecondsAndSpritesFromFifteen) {
  struct Case {
    float s;
    bool fogged;
    bool sprites;
  };
  const Case cases[] = {{-0.001f, false, false}, {0.0f, true, false},    {14.999f, true, false},
                        {15.0f, true, true},     {15.001f, false, true}, {50.0f, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(SchtarFogged(c.s), c.fogged) << c.s;
    EXPECT_EQ(SchtarShowsSpritesAndLogo(c.s), c.sprites) << c.s;
  }
}

TEST(SchtarLogo, SizesInAndAroundEachPulse) {
  struct Case {
    float s;
    float width;
    float height;
  };
  const Case cases[] = {
      {0.0f, 1.2f, 0.33f},   {51.99f, 1.2f, 0.33f},  {52.0f, 2.2f, 0.6f},   {52.5f, 1.7f, 0.465f},
      {53.0f, 1.2f, 0.33f},  {53.25f, 1.2f, 0.33f},  {53.5f, 2.2f, 0.6f},   {54.0f, 1.7f, 0.465f},
      {54.5f, 1.2f, 0.33f},  {55.0f, 1.2f, 0.33f},   {56.75f, 2.5f, 0.6f},  {57.0f, 1.85f, 0.465f},
      {57.25f, 1.2f, 0.33f}, {60.0f, 2.6f, 0.8f},    {60.5f, 1.9f, 0.565f}, {61.0f, 1.2f, 0.33f},
      {63.25f, 2.2f, 0.6f},  {63.75f, 1.7f, 0.465f}, {64.25f, 1.2f, 0.33f}, {64.26f, 1.2f, 0.33f},
  };
  for (const Case& c : cases) {
    const QuadSize size = SchtarLogoSize(c.s);
    EXPECT_NEAR(size.width, c.width, 1e-5f) << c.s;
    EXPECT_NEAR(size.height, c.height, 1e-5f) << c.s;
  }
}

TEST(SchtarLogo, EasesWithZeroSpeedAtBothEnds) {
  // A quarter of the way the cosine ease has covered (1 - cos(pi/4)) / 2 of the distance.
  const float f = (1.0f - std::cos(3.14159265f / 4.0f)) / 2.0f;
  const QuadSize size = SchtarLogoSize(52.25f);
  EXPECT_NEAR(size.width, 2.2f + f * (1.2f - 2.2f), 1e-5f);
  EXPECT_NEAR(size.height, 0.6f + f * (0.33f - 0.6f), 1e-5f);
  // The third pulse runs at double speed: a quarter of its half second is an eighth of a second.
  const QuadSize fast = SchtarLogoSize(56.875f);
  EXPECT_NEAR(fast.width, 2.5f + f * (1.2f - 2.5f), 1e-5f);
}

// --- The scene ----------------------------------------------------------------------------------

class SchtarTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    UseData(kFiles);
    // A small sphere: its ripple stays close to it, so the sprites keep to the middle of the
    // screen and the edges show only the background and the logo.
    Data().Write("Data\\Bol.msh", scene_test::SphereMsh(10.0f));
    Data().Write("Data\\Logo.bmp", scene_test::SolidBmp(16, 16, kLogoRgb));
  }

  // Init, then a first frame at music time 0: the scene clock starts there, so from then on the
  // scene's seconds equal the clock's.
  void StartAtZero(SchtarProbe& scene) {
    ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
    ASSERT_EQ(Texts(RenderAt(scene, 0.0)), kSuccess);
  }
};

TEST_F(SchtarTest, InitLoadsTheSphereAtItsScale) {
  SchtarProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  EXPECT_EQ(scene.sphereMesh->vertexCount, 7 * 10);
  EXPECT_NEAR(scene.sphereMesh->restVertices[1], 10.0f * 0.0055f, 1e-6f);  // scale 0.0055
}

TEST_F(SchtarTest, TheSceneClockStartsOnTheFirstRenderAndRestartsAfterRelease) {
  SchtarProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  EXPECT_EQ(scene.sceneTimer, nullptr);  // made on the first Render
  ASSERT_EQ(Texts(RenderAt(scene, 2.0)), kSuccess);
  ASSERT_NE(scene.sceneTimer, nullptr);
  const Timer* first = scene.sceneTimer;
  SetClock(7.5);
  EXPECT_FLOAT_EQ(scene.sceneTimer->GetSeconds(), 5.5f);
  ASSERT_EQ(Texts(RenderAt(scene, 9.0)), kSuccess);
  EXPECT_EQ(scene.sceneTimer, first);  // one clock for the scene's life
  EXPECT_FLOAT_EQ(scene.sceneTimer->GetSeconds(), 7.0f);

  scene.Release();
  EXPECT_EQ(scene.sceneTimer, nullptr);
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  ASSERT_EQ(Texts(RenderAt(scene, 30.0)), kSuccess);
  ASSERT_NE(scene.sceneTimer, nullptr);
  EXPECT_EQ(scene.sceneTimer->GetSeconds(), 0.0f);
}

TEST_F(SchtarTest, TheLogoMeshIsBuiltAtThePulseSizes) {
  SchtarProbe scene;
  StartAtZero(scene);
  struct Case {
    double s;
    float width;
    float height;
  };
  const Case cases[] = {{20.0, 1.2f, 0.33f}, {52.5, 1.7f, 0.465f}, {53.0, 1.2f, 0.33f},
                        {55.0, 1.2f, 0.33f}, {56.75, 2.5f, 0.6f},  {60.5, 1.9f, 0.565f}};
  for (const Case& c : cases) {
    ASSERT_EQ(Texts(RenderAt(scene, c.s)), kSuccess);
    const Mesh& logo = *scene.logoMesh;
    ASSERT_EQ(logo.vertexCount, 4) << c.s;
    // BuildQuad puts the first vertex at (width / 2, -height / 2).
    EXPECT_NEAR(logo.vertices[0] * 2.0f, c.width, 1e-5f) << c.s;
    EXPECT_NEAR(-logo.vertices[1] * 2.0f, c.height, 1e-5f) << c.s;
  }
}

TEST_F(SchtarTest, TheSphereDrawSettingsStayOnTheMeshObjectUntilTheLogoDraw) {
  SchtarProbe scene;
  StartAtZero(scene);
  // Fogged phase: the frame ends after the sphere draw.
  ASSERT_EQ(Texts(RenderAt(scene, 5.0)), kSuccess);
  const MeshObject& object = *scene.meshObject;
  EXPECT_EQ(object.mesh, scene.sphereMesh);
  EXPECT_EQ(object.camera, scene.sphereCamera);
  EXPECT_EQ(object.texture, scene.sphereTexture);
  EXPECT_TRUE(object.lighting);
  EXPECT_TRUE(object.specular);
  EXPECT_FALSE(object.additive);
  EXPECT_EQ(object.ambient, 0x363636u);
  EXPECT_EQ(object.material, scene.material);
  EXPECT_EQ(object.lights[0], scene.light);
  EXPECT_EQ(object.rotationX, 5000.0f * 0.00093f);
  EXPECT_EQ(object.rotationZ, 5000.0f * 0.00093f);
  EXPECT_EQ(scene.material->Power, 11.0f);
  EXPECT_EQ(scene.material->Emissive.b, 0.35f);
  EXPECT_EQ(scene.light->Specular.r, 0.6f);
  // The camera circles the origin at the distance of (1, 2.232, -5).
  const D3DXVECTOR3& eye = scene.sphereCamera->position;
  EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z),
              std::sqrt(1.0 + 2.232 * 2.232 + 25.0), 1e-4);

  // Full phase: the logo draw comes last, unlit and additive, and additive goes off after it.
  ASSERT_EQ(Texts(RenderAt(scene, 20.0)), kSuccess);
  EXPECT_EQ(object.mesh, scene.logoMesh);
  EXPECT_EQ(object.texture, scene.logoTexture);
  EXPECT_FALSE(object.lighting);
  EXPECT_TRUE(object.specular);  // kept from the sphere draw
  EXPECT_FALSE(object.additive);
  EXPECT_EQ(object.color, 0x00FFFFFFu);
  EXPECT_EQ(object.rotationX, 0.0f);
  const ParticleSystem& sprites = *scene.particleSystem;
  EXPECT_EQ(sprites.mesh, scene.sphereMesh);
  EXPECT_EQ(sprites.texture, scene.particleTexture);
  EXPECT_EQ(sprites.size, 0.015f);
  EXPECT_FALSE(sprites.depthClear);
  EXPECT_EQ(sprites.rotationY, 20000.0f * 0.00093f);
  EXPECT_TRUE(debugOutput.empty());
}

TEST_F(SchtarTest, FailedDrawsGoToTheDebuggerOutputOnly) {
  SchtarProbe scene;
  StartAtZero(scene);
  LoseDevice(device);
  EXPECT_EQ(Texts(RenderAt(scene, 5.0)), kSuccess);
  EXPECT_EQ(debugOutput, std::vector<std::string>{StatusText(-28)});  // the sphere
  debugOutput.clear();
  EXPECT_EQ(Texts(RenderAt(scene, 20.0)), kSuccess);
  EXPECT_EQ(debugOutput, std::vector<std::string>(3, StatusText(-28)));  // sphere, sprites, logo
}

TEST_F(SchtarTest, FogPhaseShowsOnlyTheGreyAroundTheSphere) {
  SchtarProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  const Frame frame = PictureAt(scene, 3.0);
  EXPECT_TRUE(NearColour(frame.At(5, 5), kGrey38, 1));
  EXPECT_TRUE(NearColour(frame.At(20, 240), kGrey38, 1));  // no logo yet
  EXPECT_TRUE(NearColour(frame.At(634, 474), kGrey38, 1));
}

// A clear involves no rounding: the background is the very grey, in both phases.
TEST_F(SchtarTest, TheBackgroundIsClearedToExactlyGrey38) {
  SchtarProbe scene;
  StartAtZero(scene);
  for (const double s : {3.0, 20.0}) {
    const Frame frame = PictureAt(scene, s);
    for (const auto& [x, y] : {std::pair{5, 5}, {634, 5}, {5, 474}, {634, 474}}) {
      EXPECT_TRUE(NearColour(frame.At(x, y), kGrey38, 0)) << s << " at " << x << "," << y;
    }
  }
}

TEST_F(SchtarTest, FullPhaseAddsTheLogoAcrossTheScreen) {
  SchtarProbe scene;
  StartAtZero(scene);
  const Frame frame = PictureAt(scene, 20.0);
  EXPECT_TRUE(NearColour(frame.At(5, 5), kGrey38, 1));
  // The rest-size logo spans the whole width and rows 145 to 335.
  EXPECT_TRUE(NearColour(frame.At(20, 240), AddColours(kGrey38, kLogoRgb)));
  EXPECT_TRUE(NearColour(frame.At(620, 160), AddColours(kGrey38, kLogoRgb)));
  EXPECT_TRUE(NearColour(frame.At(20, 125), kGrey38, 1));
}

TEST_F(SchtarTest, APulseMakesTheLogoTaller) {
  SchtarProbe scene;
  StartAtZero(scene);
  // At s = 52.5 the logo is 0.465 high: rows 105 to 375.
  const Frame pulsed = PictureAt(scene, 52.5);
  EXPECT_TRUE(NearColour(pulsed.At(20, 125), AddColours(kGrey38, kLogoRgb)));
  EXPECT_TRUE(NearColour(pulsed.At(20, 90), kGrey38, 1));
  const Frame rest = PictureAt(scene, 55.0);
  EXPECT_TRUE(NearColour(rest.At(20, 125), kGrey38, 1));
}

TEST_F(SchtarTest, SecondsHaveNoEffect) {
  SchtarProbe scene;
  StartAtZero(scene);
  const auto frameWithSeconds = [&](float seconds) {
    return Picture([&] { EXPECT_EQ(Texts(RenderAt(scene, 20.0, seconds)), kSuccess); });
  };
  const Frame a = frameWithSeconds(20.0f);
  const Frame b = frameWithSeconds(3.0f);
  const Frame c = frameWithSeconds(100.0f);
  ASSERT_FALSE(a.rgb.empty());
  EXPECT_TRUE(a.rgb == b.rgb);
  EXPECT_TRUE(a.rgb == c.rgb);
  // While the timer moves, the picture does.
  const Frame later = Picture([&] { EXPECT_EQ(Texts(RenderAt(scene, 20.5, 20.0f)), kSuccess); });
  EXPECT_FALSE(a.rgb == later.rgb);
}

}  // namespace
