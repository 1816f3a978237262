// The Direct3D object: one adapter whose modes are the sizes the desktop-size window can show,
// in the two colour formats of the era, and the device factory.
#include <algorithm>
#include <vector>

#include "compat/d3d8/direct3d_seam.h"
#include "compat/d3d8/device.h"
#include "compat/d3d8/gl_backbuffer.h"
#include "compat/host/host.h"
#include "compat/run_config.h"
#include "compat/win32/window_internal.h"

namespace compat::d3d8 {
namespace {

Direct3DWrapper& InstalledWrapper() {
  static Direct3DWrapper wrapper;
  return wrapper;
}

const std::vector<D3DDISPLAYMODE>& DisplayModes() {
  static const std::vector<D3DDISPLAYMODE> modes = [] {
    std::vector<D3DDISPLAYMODE> list;
    for (const auto& [width, height] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      list.push_back({width, height, 60, D3DFMT_R5G6B5});
      list.push_back({width, height, 60, D3DFMT_X8R8G8B8});
    }
    return list;
  }();
  return modes;
}

bool DisplayFormatSupported(D3DFORMAT format) {
  return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5;
}

bool IsHal(UINT adapter, D3DDEVTYPE type) {
  return adapter == D3DADAPTER_DEFAULT && type == D3DDEVTYPE_HAL;
}

class Direct3D final : public RefCounted<IDirect3D8> {
 public:
  UINT GetAdapterCount() override { return 1; }

  UINT GetAdapterModeCount(UINT adapter) override {
    return adapter == D3DADAPTER_DEFAULT ? static_cast<UINT>(DisplayModes().size()) : 0;
  }

  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override {
    if (adapter != D3DADAPTER_DEFAULT || !displayMode || mode >= DisplayModes().size()) {
      return D3DERR_INVALIDCALL;
    }
    *displayMode = DisplayModes()[mode];
    return D3D_OK;
  }

  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                          D3DFORMAT backBufferFormat, BOOL) override {
    if (!IsHal(adapter, type)) return D3DERR_INVALIDCALL;
    return DisplayFormatSupported(displayFormat) && backBufferFormat == displayFormat
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }

  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    if (!IsHal(adapter, type)) return D3DERR_INVALIDCALL;
    if (!DisplayFormatSupported(adapterFormat)) return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL) {
      return resourceType == D3DRTYPE_SURFACE && checkFormat == D3DFMT_D16 ? D3D_OK
                                                                           : D3DERR_NOTAVAILABLE;
    }
    return checkFormat == D3DFMT_X8R8G8B8 || checkFormat == D3DFMT_A8R8G8B8 ||
                   checkFormat == D3DFMT_R5G6B5
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }

  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override {
    if (!IsHal(adapter, type)) return D3DERR_INVALIDCALL;
    return DisplayFormatSupported(adapterFormat) && DisplayFormatSupported(renderTargetFormat) &&
                   depthStencilFormat == D3DFMT_D16
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }

  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
    if (!IsHal(adapter, type) || !caps) return D3DERR_INVALIDCALL;
    *caps = D3DCAPS8{};
    caps->DeviceType = D3DDEVTYPE_HAL;
    caps->AdapterOrdinal = adapter;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    // Vertices are transformed and lit on the CPU, so no hardware transform is claimed.
    caps->DevCaps = 0;
    caps->MaxTextureWidth = caps->MaxTextureHeight = 4096;
    caps->MaxActiveLights = kMaxLights;
    caps->MaxPrimitiveCount = 0xFFFFF;
    caps->MaxVertexIndex = 0xFFFFFF;
    caps->MaxStreams = 1;
    return D3D_OK;
  }

  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
    if (device) *device = nullptr;
    if (!IsHal(adapter, type) || !device || !parameters || !ValidParameters(*parameters)) {
      return D3DERR_INVALIDCALL;
    }
    HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
    if (!IsWindow(window)) return D3DERR_INVALIDCALL;
    return Device::Create(this, window, *parameters, CurrentRunConfig(), device);
  }

 private:
  ~Direct3D() override { host::ReleaseVideo(); }

  static bool ValidParameters(const D3DPRESENT_PARAMETERS& parameters) {
    if (parameters.BackBufferWidth == 0 || parameters.BackBufferHeight == 0) return false;
    if (parameters.Windowed) return true;
    const auto& modes = DisplayModes();
    return std::any_of(modes.begin(), modes.end(), [&](const D3DDISPLAYMODE& mode) {
      return mode.Width == parameters.BackBufferWidth &&
             mode.Height == parameters.BackBufferHeight &&
             mode.Format == parameters.BackBufferFormat;
    });
  }
};

}  // namespace

void SetDirect3DWrapper(Direct3DWrapper wrapper) { InstalledWrapper() = std::move(wrapper); }

}  // namespace compat::d3d8

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION || !compat::host::AcquireVideo()) return nullptr;
  IDirect3D8* ours = new compat::d3d8::Direct3D;
  const auto& wrapper = compat::d3d8::InstalledWrapper();
  return wrapper ? wrapper(ours) : ours;
}
