// What every scene keeps the same way: Init makes everything once and refuses a second time,
// Render refuses before Init and after Release without drawing, Release runs any number of times
// and leaves nothing behind, and a data file that cannot be loaded fails Init with its own
// caption, releasing what was made before it.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/status.h"
#include "platform/d3d_render_device.h"
#include "scenes/show_scenes.h"
#include "support/marble_puzzle_fixture.h"
#include "support/scene_fixture.h"
#include "support/scene_probes.h"

namespace {

using scene_test::AlreadyInitialized;
using scene_test::Bytes;
using scene_test::Frame;
using scene_test::kSuccess;
using scene_test::NearColour;
using scene_test::NotInitialized;
using scene_test::ResultTexts;
using scene_test::Texts;

const std::string kUndocumented = "Errors currently undocumented, sorry ;)\n";

// A file Init loads, what loading it fails with when it is missing, and the caption.
struct LoadFailure {
  const char* path;
  StatusCode status;
  const char* caption;
};

// A file that is there but is no mesh (nor a whole heightmap).
const Bytes kBroken = {'E', 'M', 'X', 0, 0, 0, 0};

// What the tests need to know of a scene: its name in the texts, a music time it is shown at,
// the files Init loads in its order, and what the first of them gives when it is broken.
struct SceneFacts {
  const char* name;
  double shownAt;
  std::vector<LoadFailure> files;
  StatusCode brokenStatus;
};

const SceneFacts& FactsOf(SceneSlot slot) {
  static const SceneFacts kFacts[kSceneCount] = {
      {"Test",
       101.5,
       {{"Data\\Bol.msh", -25, "Test (Scene): Tried to load mesh: Data\\Bol.msh"},
        {"Data\\Paddo.bmp", -29, "Test (Scene): Tried to load texture: Data\\Paddo.bmp"},
        {"Data\\Greets1.jpg", -29, "Test (Scene): Tried to load texture: Data\\Greets1.jpg"},
        {"Data\\Greets2.jpg", -29, "Test (Scene): Tried to load texture: Data\\Greets2.jpg"},
        {"Data\\Greets3.jpg", -29, "Test (Scene): Tried to load texture: Data\\Greets3.jpg"}},
       -27},
      {"Polez",
       61.0,
       {{"Data\\Palen.msh", -25, "Polez (Scene): Tried to load mesh: Data\\Palen.msh"},
        {"Data\\Chess.jpg", -29, "Polez (Scene): Tried to load texture: Data\\Chess.jpg"},
        {"Data\\Zuwe1.jpg", -29, "Polez (Scene): Tried to load texture: Data\\Zuwe1.jpg"}},
       -27},
      {"Schtar",
       1.0,
       {{"Data\\Bol.msh", -25, "Schtar (Scene): Tried to load mesh: Data\\Bol.msh"},
        {"Data\\Bot1.bmp", -29, "Schtar (Scene): Tried to load texture: Data\\Bot1.bmp"},
        {"Data\\Logo.bmp", -29, "Schtar (Scene): Tried to load texture: Data\\Logo.bmp"},
        {"Data\\Particle.bmp", -29, "Schtar (Scene): Tried to load texture: Data\\Particle.bmp"}},
       -27},
      {"Stekelz",
       20.0,
       {{"Data\\Bol.msh", -25, "Stekelz (Scene): Tried to load mesh: Data\\Bol.msh"},
        {"Data\\Stekel.jpg", -29, "Stekelz (Scene): Tried to load texture: Data\\Stekel.jpg"},
        {"Data\\Screes.bmp", -29, "Stekelz (Scene): Tried to load texture: Data\\Screes.bmp"},
        {"Data\\Plek.bmp", -29, "Stekelz (Scene): Tried to load texture: Data\\Plek.bmp"}},
       -27},
      {"ZwartEnWit",
       80.0,
       {{"Data\\Scape1_.raw", -40,
         "ZwartEnWit (Scene): Tried to load heightmap: Data\\Scape1_.raw"},
        {"Data\\WhiteParticle.bmp", -29,
         "ZwartEnWit (Scene): Tried to load texture: Data\\WhiteParticle.bmp"},
        {"Data\\BlackParticle.bmp", -29,
         "ZwartEnWit (Scene): Tried to load texture: Data\\BlackParticle.bmp"},
        {"Data\\Checker.jpg", -29, "ZwartEnWit (Scene): Tried to load texture: Data\\Checker.jpg"},
        {"Data\\LafBlauwtje.jpg", -29,
         "ZwartEnWit (Scene): Tried to load texture: Data\\LafBlauwtje.jpg"}},
       -42},  // too short for 64 x 64 samples
      {"Velmo",
       130.0,
       {{"Data\\Bol.msh", -25, "Velmo (Scene): Tried to load mesh: Data\\Bol.msh"},
        {"Data\\Cube.msh", -25, "Velmo (Scene): Tried to load mesh: Data\\Cube.msh"},
        {"Data\\Velmo2.jpg", -29, "Velmo (Scene): Tried to load texture: Data\\Velmo2.jpg"},
        {"Data\\Velmo.jpg", -29, "Velmo (Scene): Tried to load texture: Data\\Velmo.jpg"}},
       -27},
      {"Marble",
       150.0,
       {{"Data\\Hedra.msh", -25, "Marble (Scene): Tried to load mesh: Data\\Hedra.msh"},
        {"Data\\Marble1.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble1.jpg"},
        {"Data\\Marble2.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble2.jpg"},
        {"Data\\Marble3.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble3.jpg"},
        {"Data\\Marble4.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Marble4.jpg"},
        {"Data\\WobrelBack.jpg", -29,
         "Marble (Scene): Tried to load texture: Data\\WobrelBack.jpg"},
        {"Data\\Wolk.jpg", -29, "Marble (Scene): Tried to load texture: Data\\Wolk.jpg"},
        {"Data\\Sterf.bmp", -29, "Marble (Scene): Tried to load texture: Data\\Sterf.bmp"}},
       -27},
  };
  return kFacts[static_cast<int>(slot)];
}

template <class Probe>
class SceneSkeletonTest : public scene_test::SceneTest {
 protected:
  static const SceneFacts& Facts() { return FactsOf(Probe::kSlot); }

  void SetUp() override {
    SceneTest::SetUp();
    UseData(Paths());
  }

  static std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const LoadFailure& file : Facts().files) paths.emplace_back(file.path);
    return paths;
  }

  SceneResult Render(Probe& scene) { return RenderAt(scene, Facts().shownAt); }

  // Init fails with failure's status text and caption and leaves nothing, and the scene then
  // refuses to draw.
  void ExpectFailedInit(const LoadFailure& failure) {
    Probe scene;
    const SceneResult result = scene.Init(&device);
    EXPECT_EQ(Texts(result), (ResultTexts{StatusText(failure.status), failure.caption}));
    EXPECT_EQ(Texts(result).text, kUndocumented);
    EXPECT_TRUE(scene.HoldsNothing());
    device.Forget();
    EXPECT_EQ(Texts(Render(scene)), NotInitialized(Facts().name));
    EXPECT_TRUE(device.Draws().empty());
    scene.Release();  // harmless after a failed Init
    EXPECT_TRUE(scene.HoldsNothing());
  }
};

using SceneProbes =
    ::testing::Types<scene_test::TestProbe, scene_test::PolezProbe, scene_test::SchtarProbe,
                     scene_test::StekelzProbe, scene_test::ZwartEnWitProbe, scene_test::VelmoProbe,
                     scene_test::MarbleProbe>;
TYPED_TEST_SUITE(SceneSkeletonTest, SceneProbes);

TYPED_TEST(SceneSkeletonTest, InitMakesEverythingAndRenderSucceeds) {
  TypeParam scene;
  EXPECT_TRUE(scene.HoldsNothing());
  ASSERT_EQ(Texts(scene.Init(&this->device)), kSuccess);
  EXPECT_TRUE(scene.initialized);
  EXPECT_EQ(scene.device, &this->device);
  const std::vector<const void*> held = scene.Held();
  for (std::size_t i = 0; i < held.size(); ++i) EXPECT_NE(held[i], nullptr) << i;
  EXPECT_EQ(Texts(this->Render(scene)), kSuccess);
  EXPECT_FALSE(this->device.Draws().empty());
  EXPECT_TRUE(this->debugOutput.empty());
}

TYPED_TEST(SceneSkeletonTest, ASecondInitChangesNothing) {
  TypeParam scene;
  ASSERT_EQ(Texts(scene.Init(&this->device)), kSuccess);
  const std::vector<const void*> before = scene.Held();
  D3DRenderDevice other(0);
  // Not even the shared generator moves.
  EXPECT_EQ(
      puzzle_test::DrawsTakenBy(
          5, [&] { EXPECT_EQ(Texts(scene.Init(&other)), AlreadyInitialized(this->Facts().name)); }),
      0);
  EXPECT_EQ(scene.Held(), before);
  EXPECT_TRUE(scene.initialized);
  this->device.Forget();
  EXPECT_EQ(Texts(this->Render(scene)), kSuccess);
  EXPECT_FALSE(this->device.Draws().empty());
}

TYPED_TEST(SceneSkeletonTest, RenderBeforeInitOrAfterReleaseDrawsNothing) {
  TypeParam scene;
  SceneResult result{};
  const Frame frame = this->Picture([&] { result = this->Render(scene); });
  EXPECT_EQ(Texts(result), NotInitialized(this->Facts().name));
  EXPECT_TRUE(this->device.Draws().empty());
  EXPECT_TRUE(this->device.TargetClears().empty());
  EXPECT_TRUE(NearColour(frame.At(5, 5), 0x000000, 0));  // not even cleared to grey
  EXPECT_TRUE(NearColour(frame.At(320, 240), 0x000000, 0));
  EXPECT_TRUE(scene.HoldsNothing());  // a refused Render starts no clock

  ASSERT_EQ(Texts(scene.Init(&this->device)), kSuccess);
  scene.Release();
  EXPECT_TRUE(scene.HoldsNothing());
  scene.Release();
  EXPECT_TRUE(scene.HoldsNothing());
  this->device.Forget();
  EXPECT_EQ(Texts(this->Render(scene)), NotInitialized(this->Facts().name));
  EXPECT_TRUE(this->device.Draws().empty());

  // And the scene can be initialised again.
  ASSERT_EQ(Texts(scene.Init(&this->device)), kSuccess);
  EXPECT_EQ(Texts(this->Render(scene)), kSuccess);
  EXPECT_FALSE(this->device.Draws().empty());
  EXPECT_TRUE(this->debugOutput.empty());
}

TYPED_TEST(SceneSkeletonTest, EachLoadFailureReleasesEverythingAndNamesItsFile) {
  for (const LoadFailure& file : this->Facts().files) {
    SCOPED_TRACE(file.path);
    this->UseData(this->Paths()).Remove(file.path);
    this->ExpectFailedInit(file);
  }
  // A file that is there but cannot be read fails under the same caption.
  const LoadFailure& first = this->Facts().files.front();
  this->UseData(this->Paths()).Write(first.path, kBroken);
  this->ExpectFailedInit({first.path, this->Facts().brokenStatus, first.caption});
  EXPECT_TRUE(this->debugOutput.empty());
}

}  // namespace
