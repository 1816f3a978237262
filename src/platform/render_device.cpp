#include "platform/render_device.h"

#include "compat/bit_cast.h"

namespace {

template <class Interface>
void ReleaseInterface(Interface*& object) {
  if (object) {
    object->Release();
    object = nullptr;
  }
}

}  // namespace

RenderDevice::RenderDevice(int adapter) : adapter(adapter) {}

RenderDevice::~RenderDevice() { Shutdown(); }

void RenderDevice::Shutdown() {
  ready = false;
  running = false;
  ReleaseInterface(indexBuffer);
  ReleaseInterface(vertexBuffer);
  if (window) RemovePropA(window, "classPtr");
  ReleaseInterface(device);
  caps = D3DCAPS8{};
  presentParameters = D3DPRESENT_PARAMETERS{};
  if (window) {
    DestroyWindow(window);
    window = nullptr;
  }
  if (classRegistered) {
    UnregisterClassA(kWindowClassName, GetModuleHandleA(nullptr));
    classRegistered = false;
  }
  ReleaseInterface(direct3D);
}

bool RenderDevice::SetTitle(const char* text) {
  if (!running) return false;
  return SetWindowTextA(window, text) != FALSE;
}

void RenderDevice::ClearTarget(D3DCOLOR colour) {
  if (ready) device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 0.0f, 0);
}

void RenderDevice::ClearDepth(float z) {
  if (ready) device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, z, 0);
}

LRESULT RenderDevice::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* owner = static_cast<RenderDevice*>(GetPropA(window, "classPtr"));
  if (!owner) return DefWindowProcA(window, message, wParam, lParam);
  return owner->HandleMessage(message, wParam, lParam);
}

namespace {

StatusCode SetFogStates(RenderDevice* device, DWORD enable, DWORD range, DWORD mode,
                        DWORD colour, DWORD start, DWORD end) {
  if (!device || !device->IsReady()) return status::kDeviceNotReady;
  IDirect3DDevice8* d3dDevice = device->GetD3DDevice();
  d3dDevice->SetRenderState(D3DRS_FOGENABLE, enable);
  d3dDevice->SetRenderState(D3DRS_RANGEFOGENABLE, range);
  d3dDevice->SetRenderState(D3DRS_FOGVERTEXMODE, mode);
  d3dDevice->SetRenderState(D3DRS_FOGCOLOR, colour);
  d3dDevice->SetRenderState(D3DRS_FOGSTART, start);
  d3dDevice->SetRenderState(D3DRS_FOGEND, end);
  return 0;
}

}  // namespace

StatusCode EnableFog(RenderDevice* device, D3DCOLOR colour, float start, float end) {
  return SetFogStates(device, TRUE, TRUE, D3DFOG_LINEAR, colour, compat::BitCast<DWORD>(start),
                      compat::BitCast<DWORD>(end));
}

StatusCode DisableFog(RenderDevice* device) { return SetFogStates(device, 0, 0, 0, 0, 0, 0); }
