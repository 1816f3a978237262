// Polez: the meshes Init makes, the tumble by the timer, the settings that carry over on the mesh
// object, and pictures of the backdrop and the poles. The skeleton's guards and load failures are
// in scene_skeleton_test.cpp.
#include "scenes/polez.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"
#include "support/scene_fixture.h"
#include "support/scene_probes.h"

namespace {

using scene_test::Frame;
using scene_test::kSuccess;
using scene_test::NearColour;
using scene_test::PolezProbe;
using scene_test::Texts;

// The three files Polez loads, registered before SetUp replaces two of them with controlled
// content.
const std::vector<std::string> kFiles = {"Data\\Palen.msh", "Data\\Chess.jpg", "Data\\Zuwe1.jpg"};
// The solid colour written into the backdrop image; the picture tests look for it at the screen's
// edges.
constexpr std::uint32_t kBackdropRgb = 0x3070B0;

TEST(PolezTiming, AnglesFromOneReadingEach) {
  // Each angle comes from one millisecond reading times a fixed rate, so the same float product
  // matches exactly; 0 ms gives no turn.
  EXPECT_EQ(PolezRotationX(60750.0f), 60750.0f * 0.000464563f);
  EXPECT_EQ(PolezRotationY(60750.0f), 60750.0f * 0.000934563f);
  EXPECT_EQ(PolezRotationZ(60750.0f), 60750.0f * 0.00043f);
  EXPECT_EQ(PolezRotationX(0.0f), 0.0f);
  EXPECT_EQ(kPolezFogEnd, 3.6f);
}

class PolezTest : public scene_test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    UseData(kFiles);
    // Small poles, so that the backdrop shows all around them.
    Data().Write("Data\\Palen.msh", scene_test::SphereMsh(12.0f));
    // A 32 by 24 JPEG in one colour; the picture checks allow a few levels of JPEG error.
    Data().Write("Data\\Zuwe1.jpg", scene_test::SolidJpeg(32, 24, kBackdropRgb));
  }
};

TEST_F(PolezTest, InitLoadsThePolesAtTheirScaleAndBuildsTheBackdropQuad) {
  PolezProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  // The mesh's second coordinate, 12, scaled by 0.01 at load comes out as 0.12.
  EXPECT_NEAR(scene.polesMesh->vertices[1], 12.0f * 0.01f, 1e-6f);  // scale 0.01
  EXPECT_EQ(scene.backdropMesh->vertexCount, 4);
  // A 4 by 3 quad centred on the origin has its first corner at (2, -1.5).
  EXPECT_EQ(scene.backdropMesh->vertices[0], 2.0f);  // BuildQuad(4, 3)
  EXPECT_EQ(scene.backdropMesh->vertices[1], -1.5f);
}

TEST_F(PolezTest, TheBackdropFillsTheScreenUnlitOnEveryFrame) {
  PolezProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  // Times in seconds, the first being about when the scene's first frame is shown.
  for (const double t : {60.75, 60.8, 70.0}) {
    const Frame frame = PictureAt(scene, t);
    // The four corners and a point at the left edge must all show the backdrop within 4 per
    // channel.
    for (const auto& [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {60, 240}}) {
      EXPECT_TRUE(NearColour(frame.At(x, y), kBackdropRgb, 4)) << t << " at " << x << "," << y;
    }
    // The poles lie over the middle.
    EXPECT_FALSE(NearColour(frame.At(320, 240), kBackdropRgb, 8)) << t;
  }
}

TEST_F(PolezTest, AFrameEndsWithThePolesSettingsAndLightingOffForTheNextBackdrop) {
  PolezProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  // The first frame renders at 60.75 s, so the timer reads about 60750 ms, the value the rotation
  // checks below use.
  ASSERT_EQ(Texts(RenderAt(scene, 60.75)), kSuccess);
  const MeshObject& object = *scene.meshObject;
  EXPECT_EQ(object.mesh, scene.polesMesh);
  EXPECT_EQ(object.camera, scene.camera);
  EXPECT_EQ(object.texture, scene.chessTexture);
  EXPECT_EQ(object.material, scene.material);
  EXPECT_EQ(object.lights[0], scene.light);
  EXPECT_EQ(object.ambient, 0x363636u);
  EXPECT_FALSE(object.culling);
  EXPECT_TRUE(object.specular);
  // The poles need lighting, but the backdrop is drawn unlit, so the frame leaves it off for the
  // next one.
  EXPECT_FALSE(object.lighting);  // switched off for the next frame's backdrop
  EXPECT_TRUE(object.depthClear);
  // The timer already reads about 60 750 ms on the scene's first frame.
  EXPECT_EQ(object.rotationX, PolezRotationX(60750.0f));
  EXPECT_EQ(object.rotationY, PolezRotationY(60750.0f));
  EXPECT_EQ(object.rotationZ, PolezRotationZ(60750.0f));
  EXPECT_EQ(scene.camera->position.z, -1.9f);
  EXPECT_EQ(scene.camera->position.x, 0.0f);
  EXPECT_EQ(scene.camera->fov, 0.36959913f);
  EXPECT_EQ(scene.material->Specular.g, 2.0f);
  EXPECT_EQ(scene.material->Power, 9.0f);
  EXPECT_EQ(scene.material->Emissive.r, 0.05f);
  EXPECT_EQ(scene.material->Diffuse.r, 1.0f);
  EXPECT_EQ(scene.light->Specular.b, 2.0f);
  EXPECT_EQ(scene.light->Direction.z, 1.0f);
}

TEST_F(PolezTest, SecondsHaveNoEffectButTheTimerDoes) {
  PolezProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  const auto frameAt = [&](double clock, float seconds) {
    return Picture([&] { EXPECT_EQ(Texts(RenderAt(scene, clock, seconds)), kSuccess); });
  };
  // Same clock reading with three different seconds values: the pictures must match pixel for
  // pixel.
  const Frame a = frameAt(65.0, 65.0f);
  const Frame b = frameAt(65.0, 0.0f);
  const Frame c = frameAt(65.0, 200.0f);
  ASSERT_FALSE(a.rgb.empty());
  EXPECT_TRUE(a.rgb == b.rgb);
  EXPECT_TRUE(a.rgb == c.rgb);
  // One second later on the clock the poles have turned, so the picture differs.
  const Frame later = frameAt(66.0, 65.0f);
  EXPECT_FALSE(a.rgb == later.rgb);
}

TEST_F(PolezTest, FailedDrawsGoToTheDebuggerOutputOnly) {
  PolezProbe scene;
  ASSERT_EQ(Texts(scene.Init(&device)), kSuccess);
  LoseDevice(device);
  EXPECT_EQ(Texts(RenderAt(scene, 61.0)), kSuccess);
  // Two draws per frame, the backdrop and the poles, each refused and logged once, while Render
  // still succeeds.
  EXPECT_EQ(debugOutput, std::vector<std::string>(2, StatusText(-28)));  // backdrop, poles
}

}  // namespace
