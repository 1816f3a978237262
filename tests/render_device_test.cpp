#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "platform/d3d_render_device.h"
#include "support/device_fixture.h"

namespace {

using d3d8_faults::Injected;

std::string WindowText(HWND window) {
  char text[64] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

bool ClassRegistered() {
  WNDCLASSA probe{};
  probe.lpfnWndProc = DefWindowProcA;
  probe.lpszClassName = kWindowClassName;
  if (!RegisterClassA(&probe)) return true;
  UnregisterClassA(kWindowClassName, nullptr);
  return false;
}

DWORD RenderState(const RenderDevice& device, D3DRENDERSTATETYPE state) {
  DWORD value = 0xDEADBEEF;
  device.GetD3DDevice()->GetRenderState(state, &value);
  return value;
}

class RenderDeviceTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    d3d8_faults::Install();
  }
};

TEST_F(RenderDeviceTest, CreateMakesAFullScreenDeviceWithSharedBuffers) {
  D3DRenderDevice device(0);
  ASSERT_EQ(device.Create(640, 480), 0);
  EXPECT_TRUE(device.IsRunning());
  EXPECT_TRUE(device.IsReady());
  EXPECT_TRUE(IsWindow(device.GetWindow()));
  EXPECT_EQ(WindowText(device.GetWindow()), "Engine");
  EXPECT_EQ(GetPropA(device.GetWindow(), "classPtr"), &device);
  EXPECT_NE(device.GetVertexBuffer(), nullptr);
  EXPECT_NE(device.GetIndexBuffer(), nullptr);

  const auto& call = d3d8_faults::LastCreateDevice();
  EXPECT_EQ(call.behaviorFlags, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  EXPECT_EQ(call.parameters.BackBufferWidth, 640u);
  EXPECT_EQ(call.parameters.BackBufferHeight, 480u);
  EXPECT_EQ(call.parameters.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(call.parameters.SwapEffect, D3DSWAPEFFECT_COPY);
  EXPECT_EQ(call.parameters.Windowed, FALSE);
  EXPECT_EQ(call.parameters.EnableAutoDepthStencil, TRUE);
  EXPECT_EQ(call.parameters.AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(call.parameters.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
  EXPECT_EQ(call.parameters.hDeviceWindow, device.GetWindow());

  EXPECT_TRUE(device.SetTitle("Morvane by Quillark"));
  EXPECT_EQ(WindowText(device.GetWindow()), "Morvane by Quillark");
}

TEST_F(RenderDeviceTest, SetTitleNeedsARunningDevice) {
  D3DRenderDevice device(0);
  EXPECT_FALSE(device.SetTitle("Morvane by Quillark"));
  ASSERT_EQ(device.Create(640, 480), 0);
  PostMessageA(device.GetWindow(), WM_CLOSE, 0, 0);
  device.Update();
  EXPECT_FALSE(device.SetTitle("Morvane by Quillark"));
  EXPECT_EQ(WindowText(device.GetWindow()), "Engine");
}

TEST_F(RenderDeviceTest, CreateTwiceStartsAgainFromNothing) {
  D3DRenderDevice device(0);
  ASSERT_EQ(device.Create(640, 480), 0);
  HWND first = device.GetWindow();
  ASSERT_EQ(device.Create(640, 480), 0);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(compat::win32_testing::LiveWindowCount(), 1);
  EXPECT_TRUE(device.IsRunning());

  device.Shutdown();
  device.Shutdown();  // harmless the second time
  EXPECT_EQ(device.GetWindow(), nullptr);
  EXPECT_EQ(compat::win32_testing::LiveWindowCount(), 0);
  EXPECT_FALSE(ClassRegistered());
}

struct ModeCase {
  const char* name;
  std::vector<D3DDISPLAYMODE> modes;
  std::vector<D3DFORMAT> rejected;
  int failEnumerationAt;
  StatusCode status;
  D3DDISPLAYMODE chosen;
};

TEST_F(RenderDeviceTest, ChoosesTheDisplayMode) {
  const D3DDISPLAYMODE x8{640, 480, 60, D3DFMT_X8R8G8B8};
  const D3DDISPLAYMODE x8at75{640, 480, 75, D3DFMT_X8R8G8B8};
  const D3DDISPLAYMODE r5{640, 480, 60, D3DFMT_R5G6B5};
  const D3DDISPLAYMODE big{800, 600, 60, D3DFMT_X8R8G8B8};
  const ModeCase cases[] = {
      {"32-bit after 16-bit", {r5, x8}, {}, -1, 0, x8},
      {"32-bit before 16-bit", {x8, r5}, {}, -1, 0, x8},
      {"16-bit only", {big, r5}, {}, -1, 0, r5},
      {"tie keeps the higher index", {x8at75, x8}, {}, -1, 0, x8},
      {"checks refuse 32-bit", {r5, x8}, {D3DFMT_X8R8G8B8}, -1, 0, r5},
      {"no mode of the size", {big}, {}, -1, -24, {}},
      {"no modes at all", {}, {}, -1, -24, {}},
      {"checks refuse every format", {r5, x8}, {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}, -1, -24, {}},
      {"first enumeration fails", {r5, x8}, {}, 1, -23, {}},
      {"later failure keeps the candidate", {r5, big, x8}, {}, 1, 0, x8},
      {"later failure without a candidate", {r5, x8, big}, {}, 1, -23, {}},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    Injected().displayModes = c.modes;
    Injected().rejectedFormats = c.rejected;
    Injected().failModeEnumerationAt = c.failEnumerationAt;
    D3DRenderDevice device(0);
    ASSERT_EQ(device.Create(640, 480), c.status);
    if (c.status < 0) {
      EXPECT_EQ(compat::win32_testing::LiveWindowCount(), 0);
      EXPECT_FALSE(ClassRegistered());
      continue;
    }
    const auto& parameters = d3d8_faults::LastCreateDevice().parameters;
    EXPECT_EQ(parameters.BackBufferFormat, c.chosen.Format);
  }
}

TEST_F(RenderDeviceTest, EveryCreateFailureLeavesNothingBehind) {
  const struct {
    const char* name;
    void (*inject)();
    StatusCode status;
  } cases[] = {
      {"no Direct3D", [] { Injected().failDirect3DCreate = true; }, -2},
      {"no window", [] { compat::win32_testing::SetWindowCreationFails(true); }, -4},
      {"no caps", [] { Injected().failDeviceCaps = true; }, -8},
      {"driver error",
       [] { Injected().createDeviceError = D3DERR_DRIVERINTERNALERROR; }, -11},
      {"other device error", [] { Injected().createDeviceError = D3DERR_NOTAVAILABLE; },
       -12},
      {"no vertex buffer", [] { Injected().failVertexBufferCreation = true; }, -13},
      {"no index buffer", [] { Injected().failIndexBufferCreation = true; }, -14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    c.inject();
    D3DRenderDevice device(0);
    EXPECT_EQ(device.Create(640, 480), c.status);
    EXPECT_FALSE(device.IsRunning());
    EXPECT_FALSE(device.IsReady());
    EXPECT_EQ(device.GetWindow(), nullptr);
    EXPECT_EQ(device.GetD3DDevice(), nullptr);
    EXPECT_EQ(compat::win32_testing::LiveWindowCount(), 0);
    EXPECT_FALSE(ClassRegistered());
  }
}

TEST_F(RenderDeviceTest, ClassAlreadyRegisteredFailsWithoutTakingItAway) {
  WNDCLASSA other{};
  other.lpfnWndProc = DefWindowProcA;
  other.lpszClassName = kWindowClassName;
  ASSERT_TRUE(RegisterClassA(&other));
  D3DRenderDevice device(0);
  EXPECT_EQ(device.Create(640, 480), -3);
  EXPECT_TRUE(ClassRegistered());  // it belongs to someone else
  UnregisterClassA(kWindowClassName, nullptr);
}

TEST_F(RenderDeviceTest, BehaviourFlagsFollowTheCaps) {
  const struct {
    DWORD caps;
    DWORD flags;
  } cases[] = {
      {0, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
      {D3DDEVCAPS_PUREDEVICE, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
      {D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DCREATE_MIXED_VERTEXPROCESSING},
      {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE,
       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
  };
  for (const auto& c : cases) {
    Injected().deviceCaps = c.caps;
    D3DRenderDevice device(0);
    ASSERT_EQ(device.Create(640, 480), 0);
    EXPECT_EQ(d3d8_faults::LastCreateDevice().behaviorFlags, c.flags) << c.caps;
  }
}

// Presents counted through the present hook.
class PresentCounter {
 public:
  PresentCounter() {
    compat::SetPresentHook([this](const compat::PresentedFrame&) {
      ++presents;
      return true;
    });
  }
  int presents = 0;
};

TEST_F(RenderDeviceTest, EscapeAndCloseRequestsEndTheShowWithinOneUpdate) {
  const struct {
    const char* name;
    void (*request)(HWND);
  } cases[] = {
      {"Escape key", [](HWND w) { compat::win32_testing::SimulateKeyPress(w, VK_ESCAPE); }},
      {"close button", [](HWND w) { compat::win32_testing::SimulateCloseRequest(w); }},
      {"quit request", [](HWND) { compat::win32_testing::SimulateQuitRequest(); }},
      {"posted WM_CLOSE", [](HWND w) { PostMessageA(w, WM_CLOSE, 0, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PresentCounter counter;
    D3DRenderDevice device(0);
    ASSERT_EQ(device.Create(640, 480), 0);
    ASSERT_EQ(device.Update(), 0);
    c.request(device.GetWindow());
    EXPECT_EQ(device.Update(), 0);
    EXPECT_FALSE(device.IsRunning());
    EXPECT_EQ(counter.presents, 2);  // the closing Update still presents
    EXPECT_TRUE(IsWindow(device.GetWindow()));  // the window goes at Shutdown, not before
    EXPECT_EQ(device.Update(), -15);
  }
}

TEST_F(RenderDeviceTest, OtherKeysAndMouseMovesKeepTheShowRunning) {
  D3DRenderDevice device(0);
  ASSERT_EQ(device.Create(640, 480), 0);
  compat::win32_testing::SimulateKeyPress(device.GetWindow(), VK_SPACE);
  compat::win32_testing::SimulateKeyPress(device.GetWindow(), 'Q');
  compat::win32_testing::SimulateMouseMove(device.GetWindow());
  EXPECT_EQ(device.Update(), 0);
  EXPECT_TRUE(device.IsRunning());
}

TEST_F(RenderDeviceTest, LostDeviceSkipsFramesAndRecovers) {
  const struct {
    const char* name;
    void (*lose)(HWND);
    void (*restore)(HWND);
  } cases[] = {
      {"minimised window", [](HWND w) { ShowWindow(w, SW_MINIMIZE); },
       [](HWND w) { ShowWindow(w, SW_RESTORE); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PresentCounter counter;
    D3DRenderDevice device(0);
    ASSERT_EQ(device.Create(640, 480), 0);
    device.GetD3DDevice()->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    c.lose(device.GetWindow());
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_EQ(device.Update(), 0);
      EXPECT_TRUE(device.IsRunning());
      EXPECT_FALSE(device.IsReady());
      EXPECT_EQ(EnableFog(&device, 0, 1.0f, 2.0f), -28);
      EXPECT_EQ(DisableFog(&device), -28);
    }
    EXPECT_EQ(counter.presents, 0);

    c.restore(device.GetWindow());
    EXPECT_EQ(device.Update(), 0);
    EXPECT_TRUE(device.IsReady());
    EXPECT_NE(device.GetVertexBuffer(), nullptr);
    EXPECT_NE(device.GetIndexBuffer(), nullptr);
    // A reset device starts again from the default states.
    EXPECT_EQ(RenderState(device, D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
    EXPECT_EQ(device.Update(), 0);
    EXPECT_EQ(counter.presents, 1);
  }
}

TEST_F(RenderDeviceTest, FailedRecoveryBreaksTheDevice) {
  const struct {
    const char* name;
    void (*inject)();
    StatusCode status;
  } cases[] = {
      {"reset", [] { Injected().failReset = true; }, -20},
      {"vertex buffer", [] { Injected().failVertexBufferCreation = true; }, -21},
      {"index buffer", [] { Injected().failIndexBufferCreation = true; }, -22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    D3DRenderDevice device(0);
    ASSERT_EQ(device.Create(640, 480), 0);
    ShowWindow(device.GetWindow(), SW_MINIMIZE);
    ASSERT_EQ(device.Update(), 0);
    ShowWindow(device.GetWindow(), SW_RESTORE);
    c.inject();
    EXPECT_EQ(device.Update(), c.status);
    EXPECT_FALSE(device.IsRunning());
    EXPECT_FALSE(device.IsReady());
    EXPECT_EQ(device.GetIndexBuffer(), nullptr);
    if (c.status != -22) {
      EXPECT_EQ(device.GetVertexBuffer(), nullptr);
    }
    EXPECT_EQ(device.Update(), -15);
  }
}

TEST_F(RenderDeviceTest, FogSwitchesSixStatesOnAndOff) {
  D3DRenderDevice device(0);
  EXPECT_EQ(EnableFog(&device, 0x262626, 100.0f, 400.0f), -28);  // not created yet
  ASSERT_EQ(device.Create(640, 480), 0);

  ASSERT_EQ(EnableFog(&device, 0xFF262626u, 100.0f, 400.0f), 0);
  EXPECT_EQ(RenderState(device, D3DRS_FOGENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(RenderState(device, D3DRS_RANGEFOGENABLE), static_cast<DWORD>(TRUE));
  EXPECT_EQ(RenderState(device, D3DRS_FOGVERTEXMODE), static_cast<DWORD>(D3DFOG_LINEAR));
  EXPECT_EQ(RenderState(device, D3DRS_FOGCOLOR), 0xFF262626u);
  EXPECT_EQ(RenderState(device, D3DRS_FOGSTART), std::bit_cast<DWORD>(100.0f));
  EXPECT_EQ(RenderState(device, D3DRS_FOGEND), std::bit_cast<DWORD>(400.0f));

  ASSERT_EQ(DisableFog(&device), 0);
  for (const auto state : {D3DRS_FOGENABLE, D3DRS_RANGEFOGENABLE, D3DRS_FOGVERTEXMODE,
                           D3DRS_FOGCOLOR, D3DRS_FOGSTART, D3DRS_FOGEND}) {
    EXPECT_EQ(RenderState(device, state), 0u) << state;
  }
}

TEST_F(RenderDeviceTest, UpdatePresentsTheFrameThenClearsToBlack) {
  std::vector<std::uint32_t> firstPixels;
  compat::SetPresentHook([&](const compat::PresentedFrame&) {
    std::vector<std::uint8_t> rgb;
    int width = 0;
    int height = 0;
    const bool read = compat::ReadPresentedFrame(rgb, width, height);
    EXPECT_TRUE(read);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    if (read && !rgb.empty()) firstPixels.push_back((rgb[0] << 16) | (rgb[1] << 8) | rgb[2]);
    return true;
  });
  D3DRenderDevice device(0);
  ASSERT_EQ(device.Create(640, 480), 0);
  device.ClearTarget(0xFF262626u);
  ASSERT_EQ(device.Update(), 0);
  ASSERT_EQ(device.Update(), 0);
  EXPECT_EQ(firstPixels, (std::vector<std::uint32_t>{0x262626, 0x000000}));
}

TEST_F(RenderDeviceTest, MessagesWithoutTheOwnerGoToTheDefaultProcedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RenderDevice::WindowProc;
  windowClass.lpszClassName = "Probe";
  ASSERT_TRUE(RegisterClassA(&windowClass));
  HWND window = CreateWindowExA(0, "Probe", "probe", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_TRUE(IsWindow(window));
  // Without "classPtr" a close request reaches the default procedure, which destroys it.
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(UnregisterClassA("Probe", nullptr));
}

}  // namespace
