// A clean slate for tests that open windows and devices: no injected faults, the plain run
// configuration, the real clock and no present hook, before and after each test. Fixtures that
// inject device faults install them in their SetUp; they are removed after every test.
#pragma once

#include <gtest/gtest.h>

#include "compat/clock.h"
#include "support/faulty_direct3d.h"
#include "compat/d3d8/present_hook.h"
#include "compat/run_config.h"
#include "compat/win32/win32_testing.h"
#include "platform/render_device.h"

class DeviceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8_faults::Remove();
    ResetEverything();
  }
  void TearDown() override {
    ResetEverything();
    d3d8_faults::Remove();
  }

  // Lost as on Windows, by minimising the window; the next Update finds it so.
  static void LoseDevice(RenderDevice& device) {
    ShowWindow(device.GetWindow(), SW_MINIMIZE);
    ASSERT_EQ(device.Update(), 0);
    ASSERT_FALSE(device.IsReady());
  }

  // The plain run's settings, with message boxes only on standard error: each test starts here.
  static compat::RunConfig QuietConfig() {
    compat::RunConfig config;
    config.onScreenMessages = false;
    return config;
  }

  // The show run inside a test: silent, and its frames never presented to a window.
  static compat::RunConfig InProcessShowConfig() {
    compat::RunConfig config = QuietConfig();
    config.silent = true;
    config.presentToWindow = false;
    return config;
  }

  // The quiet run drawing at these settings: the next device made takes them.
  static void DrawWith(const compat::RenderSettings& render) {
    compat::RunConfig config = QuietConfig();
    config.render = render;
    compat::UseRunConfig(config);
  }

  static void ResetEverything() {
    d3d8_faults::Injected() = {};
    compat::win32_testing::SetWindowCreationFails(false);
    compat::UseRunConfig(QuietConfig());
    compat::SetPresentHook(nullptr);
    compat::SetDebugSink(nullptr);
    compat::UseRealClock();
  }
};
