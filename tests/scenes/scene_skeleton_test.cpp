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
using scene_test::LoadFailure;
using scene_test::NearColour;
using scene_test::NotInitialized;
using scene_test::ResultTexts;
using scene_test::SceneFacts;
using scene_test::Texts;

const std::string kUndocumented = "Errors currently undocumented, sorry ;)\n";

// A file that is there but is no mesh (nor a whole heightmap).
const Bytes kBroken = {'E', 'M', 'X', 0, 0, 0, 0};

template <class Probe>
class SceneSkeletonTest : public scene_test::SceneTest {
 protected:
  static const SceneFacts& Facts() { return Probe::kFacts; }
  static const char* Name() { return SceneName(Probe::kSlot); }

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
    EXPECT_EQ(Texts(Render(scene)), NotInitialized(Name()));
    EXPECT_TRUE(device.Draws().empty());
    scene.Release();  // harmless after a failed Init
    EXPECT_TRUE(scene.HoldsNothing());
  }
};

// The probe of every row of the show; the first type only takes the comma the rows leave.
template <class First, class... Probes>
using ProbesAfter = ::testing::Types<Probes...>;
#define MORVANE_SCENE_PROBE(name, ...) , scene_test::name##Probe
using SceneProbes = ProbesAfter<void MORVANE_SHOW_SCENES(MORVANE_SCENE_PROBE)>;
#undef MORVANE_SCENE_PROBE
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
  EXPECT_EQ(puzzle_test::DrawsTakenBy(
                5, [&] { EXPECT_EQ(Texts(scene.Init(&other)), AlreadyInitialized(this->Name())); }),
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
  EXPECT_EQ(Texts(result), NotInitialized(this->Name()));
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
  EXPECT_EQ(Texts(this->Render(scene)), NotInitialized(this->Name()));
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
