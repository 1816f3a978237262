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

  static void ResetEverything() {
    d3d8_faults::Injected() = {};
    compat::win32_testing::SetWindowCreationFails(false);
    compat::Config() = compat::RunConfig{};
    compat::Config().onScreenMessages = false;
    compat::SetPresentHook(nullptr);
    compat::SetDebugSink(nullptr);
    compat::UseRealClock();
  }
};
