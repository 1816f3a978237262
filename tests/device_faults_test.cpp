// The show's own scenes with the generated data, in the test's process, while the device is
// lost, fails to come back, or the user quits half-way: what reaches the message box, what only
// the debugger output sees, and that everything is gone afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "compat/bass/bass_testing.h"
#include "driver/demo.h"
#include "support/device_fixture.h"
#include "support/fake_scene.h"

namespace {

using d3d8_faults::Injected;
using test_support::Script;

constexpr const char* kDrawFailure = "Errors currently undocumented, sorry ;)\n";  // -28
constexpr const char* kSoundFreed =
    "Calling BASS_Free().. this automatically releases all of Bass' resources.\n";

// A scene of the show that also logs to the fakes' script and runs its hook after each frame it
// draws, so a test can act between frames.
class WatchedScene final : public Scene {
 public:
  WatchedScene(SceneSlot slot, Scene* scene) : slot_(slot), scene_(scene) {}
  ~WatchedScene() override {
    delete scene_;
    Script().log.push_back(std::string("destroy ") + SceneName(slot_));
  }

  SceneResult Init(RenderDevice* device) override {
    device_ = device;
    Script().log.push_back(std::string("init ") + SceneName(slot_));
    return scene_->Init(device);
  }

  SceneResult Render(Timer* timer, float seconds) override {
    Script().renders.push_back({slot_, seconds, timer->GetMilliseconds()});
    const SceneResult drawn = scene_->Render(timer, seconds);
    if (IsFailure(drawn) || !Script().onRender) return drawn;
    return Script().onRender(device_, static_cast<int>(Script().renders.size()));
  }

  void Release() override { scene_->Release(); }

 private:
  SceneSlot slot_;
  Scene* scene_;
  RenderDevice* device_ = nullptr;
};

template <SceneSlot slot>
Scene* MakeWatched() {
  return new WatchedScene(slot, ShowScenes()[static_cast<int>(slot)]());
}

SceneFactories WatchedShowScenes() {
#define MORVANE_WATCHED_FACTORY(name, ...) &MakeWatched<SceneSlot::name>,
  return {MORVANE_SHOW_SCENES(MORVANE_WATCHED_FACTORY)};
#undef MORVANE_WATCHED_FACTORY
}

const std::vector<std::string> kMadeAndTornDown = {
    "init Test",       "init Polez",         "init Schtar",   "init Stekelz",  "init ZwartEnWit",
    "init Velmo",      "init Marble",        "destroy Test",  "destroy Polez", "destroy Schtar",
    "destroy Stekelz", "destroy ZwartEnWit", "destroy Velmo", "destroy Marble"};

bool AnyLight(const std::vector<std::uint8_t>& rgb) {
  return std::any_of(rgb.begin(), rgb.end(), [](std::uint8_t v) { return v > 16; });
}

class DeviceFaultsTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    Fresh();
  }

  void TearDown() override {
    compat::bass_testing::ResetAll();
    compat::SetBaseDirectory(originalBase_);
    Script() = {};
    DeviceFixture::TearDown();
  }

  // A clean slate for the next run of the show: one frame per second of music, silent, the
  // data the build generated, nothing seen yet.
  void Fresh() {
    ResetEverything();
    d3d8_faults::Install();
    compat::bass_testing::ResetAll();
    compat::UseRunConfig(InProcessShowConfig());
    compat::SetBaseDirectory(std::filesystem::path(MORVANE_EXECUTABLE).parent_path().string());
    compat::UseVirtualClock(1);
    compat::SetDebugSink([this](const char* text) { debugOutput.emplace_back(text); });
    compat::SetPresentHook([this](const compat::PresentedFrame&) {
      std::vector<std::uint8_t> rgb;
      int width = 0;
      int height = 0;
      presents.push_back(compat::ReadPresentedFrame(rgb, width, height) && AnyLight(rgb));
      return true;
    });
    Script() = {};
    debugOutput.clear();
    presents.clear();
  }

  int Run() {
    ::testing::internal::CaptureStderr();
    const int status = RunDemo(WatchedShowScenes());
    errors = ::testing::internal::GetCapturedStderr();
    return status;
  }

  // Nothing of the show is left: scenes, window and sound. The sound system's last word goes
  // to the debugger output; it is taken off, so that what stays there is what the frames wrote.
  void ExpectAllGone() {
    EXPECT_EQ(Script().log, kMadeAndTornDown);
    EXPECT_EQ(compat::win32_testing::LiveWindowCount(), 0);
    EXPECT_EQ(compat::bass_testing::Calls().streamFree, 1);
    EXPECT_EQ(compat::bass_testing::Calls().free, 1);
    ASSERT_FALSE(debugOutput.empty());
    EXPECT_EQ(debugOutput.back(), kSoundFreed);
    debugOutput.pop_back();
  }

  std::string errors;
  std::vector<std::string> debugOutput;  // each text passed to OutputDebugStringA
  std::vector<bool> presents;            // one per presented frame: whether it shows anything

 private:
  const std::string originalBase_ = compat::BaseDirectory();
};

// Lost during Stekelz's strips, sprites and flash (21 s), for five frames, then reset.
TEST_F(DeviceFaultsTest, ALostDeviceSkipsFramesAndTheShowGoesOn) {
  std::vector<std::size_t> debugAfter;  // debugger texts so far, after each frame's draws
  Script().onRender = [&](RenderDevice* device, int render) {
    debugAfter.push_back(debugOutput.size());
    if (render == 22) ShowWindow(device->GetWindow(), SW_MINIMIZE);
    if (render == 26) ShowWindow(device->GetWindow(), SW_RESTORE);
    if (render == 30) compat::win32_testing::SimulateKeyPress(device->GetWindow(), VK_ESCAPE);
    return MakeSceneResult(nullptr, nullptr);
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(errors, "");  // no message box
  ExpectAllGone();

  const auto& renders = Script().renders;
  ASSERT_EQ(renders.size(), 30u);
  ASSERT_EQ(debugAfter.size(), 30u);
  for (std::size_t frame = 0; frame < renders.size(); ++frame) {
    const std::size_t before = frame == 0 ? 0 : debugAfter[frame - 1];
    // Frames 23 to 26 draw to the lost device; 27 follows the reset in 26's Update.
    const bool lost = frame >= 22 && frame <= 25;
    if (lost) {
      EXPECT_GT(debugAfter[frame], before) << "frame " << frame + 1;
    } else {
      EXPECT_EQ(debugAfter[frame], before) << "frame " << frame + 1;
    }
  }
  for (const std::string& text : debugOutput) EXPECT_EQ(text, kDrawFailure);

  // The music clock stands still while nothing is presented, and moves on after the reset.
  EXPECT_FLOAT_EQ(renders[21].seconds, 21.0f);
  EXPECT_FLOAT_EQ(renders[25].seconds, 21.0f);
  EXPECT_FLOAT_EQ(renders[29].seconds, 24.0f);
  EXPECT_EQ(renders[29].scene, SceneSlot::Stekelz);
  // Every frame but the five whose Update found the device lost or reset it is presented, and
  // those after the reset show a picture again.
  ASSERT_EQ(presents.size(), 25u);
  for (std::size_t i = 21; i < presents.size(); ++i) EXPECT_TRUE(presents[i]) << i;
}

TEST_F(DeviceFaultsTest, ADeviceThatCannotComeBackEndsTheShowWithItsMessage) {
  const struct {
    const char* name;
    void (*inject)();
  } cases[] = {
      {"Reset fails (-20)", [] { Injected().failReset = true; }},
      {"no vertex buffer (-21)", [] { Injected().failVertexBufferCreation = true; }},
      {"no index buffer (-22)", [] { Injected().failIndexBufferCreation = true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const auto inject = c.inject;
    Script().onRender = [inject](RenderDevice* device, int render) {
      if (render == 3) ShowWindow(device->GetWindow(), SW_MINIMIZE);
      if (render == 5) {
        ShowWindow(device->GetWindow(), SW_RESTORE);
        inject();
      }
      return MakeSceneResult(nullptr, nullptr);
    };
    EXPECT_EQ(Run(), 1);
    // Every one of these codes shares the status table's text: the caption tells the step.
    EXPECT_EQ(errors,
              "Error while updating the rendering device.\n"
              "Errors currently undocumented, sorry ;)\n");
    EXPECT_EQ(Script().renders.size(), 5u);
    ExpectAllGone();
    EXPECT_FALSE(debugOutput.empty());  // frames 4 and 5 drew to the lost device
    for (const std::string& text : debugOutput) EXPECT_EQ(text, kDrawFailure);
  }
}

TEST_F(DeviceFaultsTest, QuittingHalfWayTearsEverythingDown) {
  const struct {
    const char* name;
    void (*request)(HWND);
  } cases[] = {
      {"Escape", [](HWND w) { compat::win32_testing::SimulateKeyPress(w, VK_ESCAPE); }},
      {"close button", [](HWND w) { compat::win32_testing::SimulateCloseRequest(w); }},
      {"Ctrl+C", [](HWND) { compat::win32_testing::SimulateQuitRequest(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const auto request = c.request;
    Script().onRender = [request](RenderDevice* device, int render) {
      if (render == 4) request(device->GetWindow());
      return MakeSceneResult(nullptr, nullptr);
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(Script().renders.size(), 4u);
    EXPECT_EQ(presents.size(), 4u);  // the frame of the request is still shown
    ExpectAllGone();
    EXPECT_TRUE(debugOutput.empty());
  }
}

}  // namespace
