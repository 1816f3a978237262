/*
 * Runs the show in the test's process under ShowFixture, with Direct3D failure injection
 * installed, and checks the exit status, the captured error text, the order in which scenes are
 * made and torn down, and which scene and music time each frame gets. Tests steer the run through
 * Script(): onRender runs after each drawn frame with its count, so a test can press Escape,
 * minimise the window or inject a failure between frames, and initResult makes one scene's Init
 * fail. The clock chosen decides how music time moves per frame: virtual at a set frame rate,
 * manual and moved by the hook, or live.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "compat/bass/bass.h"
#include "compat/bass/bass_testing.h"
#include "driver/demo.h"
#include "driver/timeline.h"
#include "support/show_fixture.h"
#include "support/temp_files.h"
#include "support/test_mp3.h"

namespace {

using test_support::Script;
class DriverTest : public ShowFixture {
 protected:
  void SetUp() override {
    ShowFixture::SetUp();
    // Installed after the fixture's own setup, so tests can set d3d8_faults::Injected() flags for
    // creation, reset and buffer failures.
    d3d8_faults::Install();
  }
};

// All seven scenes made in show order, then destroyed in that same order rather than in reverse.
const std::vector<std::string> kAllInitialised = {
    "init Test",     "init Polez",    "init Schtar",     "init Stekelz",     "init ZwartEnWit",
    "init Velmo",    "init Marble",   "destroy Test",    "destroy Polez",    "destroy Schtar",
    "destroy Stekelz", "destroy ZwartEnWit", "destroy Velmo", "destroy Marble"};

TEST_F(DriverTest, AFailedPositionQueryEndsTheShowQuietly) {
  // With every position query failing, the show ends before its first frame, yet exits 0 with no
  // message and no window left open.
  compat::bass_testing::InjectedFaults().failPositionQueries = true;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Script().log, kAllInitialised);  // made in order, torn down in the same order
  EXPECT_TRUE(Script().renders.empty());
  EXPECT_EQ(errors, "");
  EXPECT_EQ(compat::win32_testing::LiveWindowCount(), 0);
}

TEST_F(DriverTest, EveryFrameGoesToTheSceneOfItsMusicTime) {
  // Ten frames per music second, so frame n draws at n/10 s.
  compat::UseVirtualClock(10);
  EXPECT_EQ(Run(), 0);
  const auto& renders = Script().renders;
  ASSERT_EQ(renders.size(), 1716u);  // 0.0, 0.1, ... 171.5 s
  for (std::size_t frame = 0; frame < renders.size(); ++frame) {
    const test_support::RenderCall& call = renders[frame];
    ASSERT_NEAR(call.seconds, frame / 10.0, 1e-4) << frame;
    // Each frame goes to the scene the timeline maps its music time to.
    ASSERT_EQ(call.scene, *TimelineSceneAt(call.seconds)) << call.seconds;
    // The timer started with the music, so it tells the same time.
    ASSERT_NEAR(call.timerMilliseconds, frame * 100.0, 1.0) << frame;
  }
  EXPECT_EQ(renders[137].scene, SceneSlot::Stekelz);  // 13.7 s
  EXPECT_EQ(renders.back().scene, SceneSlot::Marble);
  EXPECT_EQ(errors, "");
}

// Music that ends early (a damaged or replaced file) leaves the rest of the show in silence:
// neither a picture frozen on the last position nor a show cut short.
TEST_F(DriverTest, AShortSoundtrackStillPlaysTheWholeShow) {
  const std::string root = test_support::TempPath("short_music");
  std::filesystem::create_directories(root + "/Data");
  // Five seconds of test music at 8000 Hz, one channel, written where the show looks for its
  // soundtrack.
  ASSERT_TRUE(test_support::WriteBytes(root + "/Data/Demo.mp3",
                                       test_support::EncodeTestMp3(5.0, 8000, 1)));
  compat::SetBaseDirectory(root);
  compat::UseVirtualClock(10);
  Script().onRender = [](RenderDevice* device, int render) {
    // A frozen show would never end by itself.
    if (render == 2000) PostMessageA(device->GetWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    return MakeSceneResult(nullptr, nullptr);
  };
  EXPECT_EQ(Run(), 0);
  std::filesystem::remove_all(root);
  const auto& renders = Script().renders;
  ASSERT_EQ(renders.size(), 1716u);
  EXPECT_NEAR(renders.back().seconds, 171.5, 1e-4);
  EXPECT_EQ(errors, "");
}

TEST_F(DriverTest, MusicTimeFollowsTheClockFrameByFrame) {
  // A millisecond per frame: the music (8 kHz) moves by 8 samples every frame.
  compat::UseManualClock(1000.0);
  Script().onRender = [](RenderDevice* device, int render) {
    // Moves the clock 1 ms per frame; frame n then sees n ms of music.
    compat::SetManualClock(1000.0 + render * 0.001);
    if (render == 40) PostMessageA(device->GetWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    return MakeSceneResult(nullptr, nullptr);
  };
  EXPECT_EQ(Run(), 0);
  const auto& renders = Script().renders;
  ASSERT_EQ(renders.size(), 40u);
  for (std::size_t frame = 0; frame < renders.size(); ++frame) {
    EXPECT_NEAR(renders[frame].seconds, frame * 0.001, 1e-6) << frame;
  }
}

TEST_F(DriverTest, MusicTimeNeverRunsBackwardsOnTheLiveClock) {
  compat::RunConfig presented = InProcessShowConfig();
  // Presenting to the window runs on the live clock, so only the order of times is checked, not
  // their values.
  presented.presentToWindow = true;
  compat::UseRunConfig(presented);
  Script().onRender = [](RenderDevice* device, int render) {
    if (render == 60) PostMessageA(device->GetWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    return MakeSceneResult(nullptr, nullptr);
  };
  EXPECT_EQ(Run(), 0);
  const auto& renders = Script().renders;
  ASSERT_EQ(renders.size(), 60u);
  for (std::size_t frame = 1; frame < renders.size(); ++frame) {
    EXPECT_GE(renders[frame].seconds, renders[frame - 1].seconds) << frame;
  }
  EXPECT_GT(renders.back().seconds, renders.front().seconds);
}

TEST_F(DriverTest, EscapeEndsTheShowAfterTheCurrentFrame) {
  compat::UseVirtualClock(60);
  Script().onRender = [](RenderDevice* device, int render) {
    // The key press in frame 5's hook stops the show with exactly 5 frames drawn.
    if (render == 5) compat::win32_testing::SimulateKeyPress(device->GetWindow(), VK_ESCAPE);
    return MakeSceneResult(nullptr, nullptr);
  };
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Script().renders.size(), 5u);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(Script().log, kAllInitialised);
}

TEST_F(DriverTest, AFailedInitStopsStartUpAndShowsItsMessage) {
  // Schtar's Init fails: Test, Polez and Schtar are destroyed, Velmo and Marble are never made,
  // and the text shows the caption line before the status text.
  Script().initResult[static_cast<int>(SceneSlot::Schtar)] =
      MakeSceneResult("Errors currently undocumented, sorry ;)\n",
                      "Schtar (Scene): Tried to load mesh: Data\\Bol.msh");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Script().log,
            (std::vector<std::string>{"init Test", "init Polez", "init Schtar", "destroy Test",
                                      "destroy Polez", "destroy Schtar"}));
  EXPECT_EQ(errors,
            "Schtar (Scene): Tried to load mesh: Data\\Bol.msh\n"
            "Errors currently undocumented, sorry ;)\n");
}

TEST_F(DriverTest, AFailedRenderEndsTheShowWithItsMessage) {
  compat::UseVirtualClock(60);
  Script().onRender = [](RenderDevice*, int render) {
    // Frame 3 reports failure, so no fourth frame is drawn.
    return render == 3 ? MakeSceneResult("Scene not initialized.", "Schtar (Scene)")
                       : MakeSceneResult(nullptr, nullptr);
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Script().renders.size(), 3u);
  EXPECT_EQ(errors, "Schtar (Scene)\nScene not initialized.\n");
  EXPECT_EQ(Script().log, kAllInitialised);
}

TEST_F(DriverTest, AFailedDeviceResetEndsTheShowWithItsMessage) {
  compat::UseVirtualClock(60);
  Script().onRender = [](RenderDevice* device, int render) {
    // Minimised at frame 2 the device is lost; restored at frame 4 with Reset made to fail, so the
    // show ends after that frame with exit 1.
    if (render == 2) ShowWindow(device->GetWindow(), SW_MINIMIZE);
    if (render == 4) {
      ShowWindow(device->GetWindow(), SW_RESTORE);
      d3d8_faults::Injected().failReset = true;
    }
    return MakeSceneResult(nullptr, nullptr);
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Script().renders.size(), 4u);
  EXPECT_EQ(errors,
            "Error while updating the rendering device.\n"
            "Errors currently undocumented, sorry ;)\n");
}

TEST_F(DriverTest, StartUpFailuresShowTheirOwnTexts) {
  const struct {
    const char* name;
    void (*inject)();
    const char* expected;
  } cases[] = {
      {"no device", [] { d3d8_faults::Injected().failDirect3DCreate = true; },
       "Tried to create a rendering device.\nErrors currently undocumented, sorry ;)\n"},
      {"no sound device",
       [] { compat::bass_testing::InjectedFaults().initError = BASS_ERROR_DEVICE; },
       "Tried to initialize the sound system.\n"
       "Default sound device number was not accepted. Do you have a sound device installed?\n"
       "No sound device could be opened: run with --silent to watch without sound.\n"},
      {"no music", [] { compat::SetBaseDirectory("/nonexistent"); },
       "Tried to create a stream for: Data\\Demo.mp3.\n"
       "Could not stream the specified file. Does it exist or is it corrupt perhaps?\n"},
  };
  // Injected failures and the base directory are reset after each case, so one case's failure
  // never carries into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.inject();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(errors, c.expected);
    EXPECT_TRUE(Script().log.empty());  // no scene was made
    EXPECT_EQ(compat::win32_testing::LiveWindowCount(), 0);
    d3d8_faults::Injected() = {};
    compat::bass_testing::ResetAll();
    compat::SetBaseDirectory(ShowFixture::DataRoot());
  }
}

TEST_F(DriverTest, WithoutScenesTheShowEndsAtOnce) {
  // An empty factory list ends the run at once with status 0 and no message.
  EXPECT_EQ(Run(SceneFactories{}), 0);
  EXPECT_EQ(errors, "");
}

}  // namespace
