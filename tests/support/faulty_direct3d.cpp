#include "support/faulty_direct3d.h"

#include <algorithm>

#include "compat/d3d8/direct3d_seam.h"
#include "support/forwarding_d3d_device.h"

namespace d3d8_faults {
namespace {

CreateDeviceCall& MutableLastCreateDevice() {
  static CreateDeviceCall call;
  return call;
}

bool Rejected(D3DFORMAT format) {
  const auto& rejected = Injected().rejectedFormats;
  return std::find(rejected.begin(), rejected.end(), format) != rejected.end();
}

// Counts its references like every Direct3D object and lets go of ours with the last one.
class FaultyDevice final : public ForwardingD3DDevice {
 public:
  explicit FaultyDevice(IDirect3DDevice8* ours) { Attach(ours); }

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      inner_->Release();
      delete this;
    }
    return left;
  }

  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override {
    if (Injected().failReset) return D3DERR_NOTAVAILABLE;
    return inner_->Reset(parameters);
  }
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override {
    if (Injected().failVertexBufferCreation) {
      if (buffer) *buffer = nullptr;
      return D3DERR_OUTOFVIDEOMEMORY;
    }
    return inner_->CreateVertexBuffer(length, usage, fvf, pool, buffer);
  }
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override {
    if (Injected().failIndexBufferCreation) {
      if (buffer) *buffer = nullptr;
      return D3DERR_OUTOFVIDEOMEMORY;
    }
    return inner_->CreateIndexBuffer(length, usage, format, pool, buffer);
  }

 private:
  ~FaultyDevice() override = default;
  ULONG references_ = 1;
};

class FaultyDirect3D final : public IDirect3D8 {
 public:
  explicit FaultyDirect3D(IDirect3D8* ours) : ours_(ours) {}

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      ours_->Release();
      delete this;
    }
    return left;
  }

  UINT GetAdapterCount() override { return ours_->GetAdapterCount(); }
  UINT GetAdapterModeCount(UINT adapter) override {
    const auto& modes = Injected().displayModes;
    if (modes) return adapter == D3DADAPTER_DEFAULT ? static_cast<UINT>(modes->size()) : 0;
    return ours_->GetAdapterModeCount(adapter);
  }
  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override {
    if (static_cast<int>(mode) == Injected().failModeEnumerationAt) return D3DERR_INVALIDCALL;
    const auto& modes = Injected().displayModes;
    if (!modes) return ours_->EnumAdapterModes(adapter, mode, displayMode);
    if (adapter != D3DADAPTER_DEFAULT || !displayMode || mode >= modes->size()) {
      return D3DERR_INVALIDCALL;
    }
    *displayMode = (*modes)[mode];
    return D3D_OK;
  }
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                          D3DFORMAT backBufferFormat, BOOL windowed) override {
    if (Rejected(displayFormat)) return D3DERR_NOTAVAILABLE;
    return ours_->CheckDeviceType(adapter, type, displayFormat, backBufferFormat, windowed);
  }
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override {
    if (Rejected(adapterFormat)) return D3DERR_NOTAVAILABLE;
    return ours_->CheckDeviceFormat(adapter, type, adapterFormat, usage, resourceType,
                                    checkFormat);
  }
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override {
    if (Rejected(adapterFormat) || Rejected(renderTargetFormat)) return D3DERR_NOTAVAILABLE;
    return ours_->CheckDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat,
                                         depthStencilFormat);
  }
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override {
    if (Injected().failDeviceCaps) return D3DERR_INVALIDCALL;
    const HRESULT result = ours_->GetDeviceCaps(adapter, type, caps);
    if (result == D3D_OK) caps->DevCaps = Injected().deviceCaps;
    return result;
  }
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override {
    if (device) *device = nullptr;
    if (parameters) MutableLastCreateDevice() = {behaviorFlags, *parameters};
    if (Injected().createDeviceError < 0) return Injected().createDeviceError;
    const HRESULT result =
        ours_->CreateDevice(adapter, type, focusWindow, behaviorFlags, parameters, device);
    if (result == D3D_OK) *device = new FaultyDevice(*device);
    return result;
  }

 private:
  ~FaultyDirect3D() override = default;
  IDirect3D8* ours_;
  ULONG references_ = 1;
};

IDirect3D8* Wrap(IDirect3D8* ours) {
  if (Injected().failDirect3DCreate) {
    ours->Release();
    return nullptr;
  }
  return new FaultyDirect3D(ours);
}

}  // namespace

void Install() {
  Injected() = Faults{};
  compat::d3d8::SetDirect3DWrapper(Wrap);
}

void Remove() {
  Injected() = Faults{};
  compat::d3d8::SetDirect3DWrapper(nullptr);
}

Faults& Injected() {
  static Faults faults;
  return faults;
}

const CreateDeviceCall& LastCreateDevice() { return MutableLastCreateDevice(); }

}  // namespace d3d8_faults
