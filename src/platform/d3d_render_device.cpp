#include "platform/d3d_render_device.h"

namespace {

// Every failure of Create leaves the device empty.
StatusCode Fail(RenderDevice* device, StatusCode status) {
  device->Shutdown();
  return status;
}

}  // namespace

StatusCode D3DRenderDevice::Create(int width, int height) {
  Shutdown();
  direct3D = Direct3DCreate8(D3D_SDK_VERSION);
  if (!direct3D) return Fail(this, status::kDirect3DUnavailable);

  const StatusCode windowStatus = CreateWindowAndClass(width, height);
  if (windowStatus < 0) return Fail(this, windowStatus);

  D3DDISPLAYMODE mode{};
  const StatusCode modeStatus = ChooseDisplayMode(width, height, &mode);
  if (modeStatus < 0) return Fail(this, modeStatus);

  if (FAILED(direct3D->GetDeviceCaps(adapter, D3DDEVTYPE_HAL, &caps))) {
    return Fail(this, status::kDeviceCapsUnavailable);
  }
  FillPresentParameters(mode);
  const HRESULT created = direct3D->CreateDevice(adapter, D3DDEVTYPE_HAL, window,
                                                 BehaviourFlags(), &presentParameters, &device);
  if (FAILED(created)) {
    return Fail(this, created == D3DERR_DRIVERINTERNALERROR ? status::kDriverInternalError
                                                            : status::kDeviceNotCreated);
  }

  const StatusCode bufferStatus =
      CreateBuffers(status::kVertexBufferNotCreated, status::kIndexBufferNotCreated);
  if (bufferStatus < 0) return Fail(this, bufferStatus);

  running = true;
  MakeReady();
  return 0;
}

StatusCode D3DRenderDevice::CreateWindowAndClass(int width, int height) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC | CS_SAVEBITS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClassName;
  if (!RegisterClassA(&windowClass)) return status::kWindowClassNotRegistered;
  classRegistered = true;

  RECT rect{0, 0, width, height};
  AdjustWindowRectEx(&rect, WS_POPUP, FALSE, WS_EX_TOPMOST);
  window = CreateWindowExA(WS_EX_TOPMOST, kWindowClassName, "Engine", WS_POPUP, 0, 0,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  if (!window) return status::kWindowNotCreated;

  SetPropA(window, "classPtr", this);
  ShowWindow(window, SW_SHOW);
  return 0;
}

// Walks the modes from the last to the first; among those of the right size that pass the
// checks, the lowest format value wins (32-bit before 16-bit), the first met on a tie.
StatusCode D3DRenderDevice::ChooseDisplayMode(int width, int height, D3DDISPLAYMODE* chosen) {
  bool found = false;
  const UINT count = direct3D->GetAdapterModeCount(adapter);
  for (UINT index = count; index-- > 0;) {
    D3DDISPLAYMODE mode{};
    if (FAILED(direct3D->EnumAdapterModes(adapter, index, &mode))) {
      if (!found) return status::kDisplayModesUnreadable;
      break;
    }
    if (mode.Width != static_cast<UINT>(width) || mode.Height != static_cast<UINT>(height)) {
      continue;
    }
    if (!PassesFormatChecks(mode.Format)) continue;
    if (!found || mode.Format < chosen->Format) {
      *chosen = mode;
      found = true;
    }
  }
  return found ? status::kOk : status::kNoDisplayMode;
}

bool D3DRenderDevice::PassesFormatChecks(D3DFORMAT format) {
  return SUCCEEDED(direct3D->CheckDeviceType(adapter, D3DDEVTYPE_HAL, format, format, TRUE)) &&
         SUCCEEDED(direct3D->CheckDeviceFormat(adapter, D3DDEVTYPE_HAL, format,
                                               D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                               D3DFMT_D16)) &&
         SUCCEEDED(direct3D->CheckDepthStencilMatch(adapter, D3DDEVTYPE_HAL, format, format,
                                                    D3DFMT_D16));
}

DWORD D3DRenderDevice::BehaviourFlags() const {
  const bool hardwareTransform = caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  if (hardwareTransform && (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)) {
    return D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
  }
  if (hardwareTransform) return D3DCREATE_MIXED_VERTEXPROCESSING;
  return D3DCREATE_SOFTWARE_VERTEXPROCESSING;
}

void D3DRenderDevice::FillPresentParameters(const D3DDISPLAYMODE& mode) {
  presentParameters = D3DPRESENT_PARAMETERS{};
  presentParameters.BackBufferWidth = mode.Width;
  presentParameters.BackBufferHeight = mode.Height;
  presentParameters.BackBufferFormat = mode.Format;
  presentParameters.BackBufferCount = 0;
  presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentParameters.SwapEffect = D3DSWAPEFFECT_COPY;
  presentParameters.hDeviceWindow = window;
  presentParameters.Windowed = FALSE;
  presentParameters.EnableAutoDepthStencil = TRUE;
  presentParameters.AutoDepthStencilFormat = D3DFMT_D16;
  presentParameters.Flags = 0;
  presentParameters.FullScreen_RefreshRateInHz = 0;
  presentParameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
}

StatusCode D3DRenderDevice::CreateBuffers(StatusCode vertexFailure, StatusCode indexFailure) {
  if (FAILED(device->CreateVertexBuffer(kVertexBufferBytes, D3DUSAGE_DYNAMIC, kVertexFormat,
                                        D3DPOOL_DEFAULT, &vertexBuffer))) {
    return vertexFailure;
  }
  if (FAILED(device->CreateIndexBuffer(kIndexBufferBytes, D3DUSAGE_DYNAMIC, D3DFMT_INDEX16,
                                       D3DPOOL_DEFAULT, &indexBuffer))) {
    return indexFailure;
  }
  return 0;
}

void D3DRenderDevice::MakeReady() {
  ready = true;
  ClearTarget(0);
  ClearDepth(1.0f);
  SetCursor(nullptr);
}

StatusCode D3DRenderDevice::Update() {
  if (!running) return status::kDeviceNotRunning;

  MSG message;
  while (PeekMessageA(&message, window, 0, 0, PM_NOREMOVE)) {
    GetMessageA(&message, window, 0, 0);
    DispatchMessageA(&message);
  }

  const HRESULT level = device->TestCooperativeLevel();
  if (SUCCEEDED(level)) {
    device->Present(nullptr, nullptr, nullptr, nullptr);
    ClearTarget(0);
    ClearDepth(1.0f);
    return 0;
  }
  ready = false;
  if (level != D3DERR_DEVICENOTRESET) return 0;  // still lost: skip the frame
  return ResetLostDevice();
}

StatusCode D3DRenderDevice::ResetLostDevice() {
  if (indexBuffer) {
    indexBuffer->Release();
    indexBuffer = nullptr;
  }
  if (vertexBuffer) {
    vertexBuffer->Release();
    vertexBuffer = nullptr;
  }
  if (FAILED(device->Reset(&presentParameters))) {
    running = false;
    return status::kResetFailed;
  }
  const StatusCode bufferStatus =
      CreateBuffers(status::kVertexBufferNotRemade, status::kIndexBufferNotRemade);
  if (bufferStatus < 0) {
    running = false;
    return bufferStatus;
  }
  MakeReady();
  return 0;
}

LRESULT D3DRenderDevice::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      running = false;  // the window itself goes at Shutdown
      return 0;
    case WM_SETCURSOR:
      SetCursor(nullptr);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    default:
      break;
  }
  if (messageHook) return messageHook(window, message, wParam, lParam);
  return DefWindowProcA(window, message, wParam, lParam);
}
