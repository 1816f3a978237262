// The whole show stepped five times in one process, the way a capture steps the frames it does
// not keep (every scene's animation, no rasterising), with the scenes released and initialised
// again between runs: resident memory must stay flat after the first run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "compat/d3d8/present_hook.h"
#include "driver/demo.h"
#include "driver/timeline.h"
#include "platform/d3d_render_device.h"
#include "platform/timer.h"
#include "support/device_fixture.h"

namespace {

constexpr int kRuns = 5;
constexpr int kFramesPerSecond = 60;

long ResidentKilobytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages, &resident);
  std::fclose(statm);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

class SoakTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    compat::UseRunConfig(InProcessShowConfig());
    // Stepped, never drawn: the soak watches memory over whole shows, not pictures.
    compat::SetPresentHook([](const compat::PresentedFrame&) { return false; }, false);
    compat::SetBaseDirectory(std::filesystem::path(MORVANE_EXECUTABLE).parent_path().string());
    compat::UseVirtualClock(kFramesPerSecond);
  }
  void TearDown() override {
    compat::SetBaseDirectory(originalBase_);
    DeviceFixture::TearDown();
  }

  // One run of the show from 0 to 171.5 s on the scenes, all initialised; false at the first
  // scene that fails, with its message.
  static bool StepTheShow(D3DRenderDevice& device, const std::array<Scene*, kSceneCount>& scenes,
                          std::string& failure) {
    Timer timer;
    for (int frame = 0;; ++frame) {
      const float seconds = static_cast<float>(frame) / kFramesPerSecond;
      const std::optional<SceneSlot> slot = TimelineSceneAt(seconds);
      if (!slot) return true;
      const SceneResult result = scenes[static_cast<int>(*slot)]->Render(&timer, seconds);
      if (IsFailure(result)) {
        failure = std::string(result.caption) + ": " + result.text;
        return false;
      }
      if (device.Update() < 0) {
        failure = "the device failed to present";
        return false;
      }
    }
  }

 private:
  const std::string originalBase_ = compat::BaseDirectory();
};

TEST_F(SoakTest, FiveRunsOfTheWholeShowKeepResidentMemoryFlat) {
  D3DRenderDevice device(0);
  ASSERT_EQ(device.Create(640, 480), 0);
  std::array<Scene*, kSceneCount> scenes{};
  const SceneFactories factories = ShowScenes();
  for (int slot = 0; slot < kSceneCount; ++slot) scenes[slot] = factories[slot]();

  std::array<long, kRuns> resident{};
  for (int run = 0; run < kRuns; ++run) {
    for (Scene* scene : scenes) {
      const SceneResult result = scene->Init(&device);
      ASSERT_FALSE(IsFailure(result)) << "run " << run << ": " << result.caption;
    }
    std::string failure;
    ASSERT_TRUE(StepTheShow(device, scenes, failure)) << "run " << run << ": " << failure;
    for (Scene* scene : scenes) scene->Release();
    resident[run] = ResidentKilobytes();
  }
  for (Scene*& scene : scenes) {
    delete scene;
    scene = nullptr;
  }

  // After the first run has warmed every cache, later runs may not grow by more than noise.
  constexpr long kNoiseKilobytes = 4 * 1024;
  for (int run = 1; run < kRuns; ++run) {
    EXPECT_LE(resident[run], resident[1] + kNoiseKilobytes)
        << "run " << run << ": " << resident[run] << " KB after, " << resident[1]
        << " KB after the second run";
  }
  std::printf("resident memory after each run (KB): %ld %ld %ld %ld %ld\n", resident[0],
              resident[1], resident[2], resident[3], resident[4]);
}

}  // namespace
