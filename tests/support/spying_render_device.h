// A render device whose Direct3D device is a spy over a real device on the off-screen context:
// every call goes on to the real device, and the spy notes the draws and the target clears.
#pragma once

#include <vector>

#include "compat/d3d8/d3d8.h"
#include "platform/d3d_render_device.h"
#include "support/forwarding_d3d_device.h"

// One DrawIndexedPrimitive and the states it drew with.
struct DrawRecord {
  UINT vertexCount = 0;
  UINT primitiveCount = 0;
  IDirect3DBaseTexture8* texture = nullptr;  // stage 0; identity only, no reference kept
  D3DMATRIX world{};
  D3DMATRIX view{};
  D3DMATRIX projection{};
  DWORD alphaBlend = 0, srcBlend = 0, destBlend = 0, zWrite = 0, cullMode = 0, shadeMode = 0,
        lighting = 0, specular = 0, ambient = 0, fog = 0, fogColour = 0, fogStart = 0, fogEnd = 0;
  D3DMATERIAL8 material{};
  D3DLIGHT8 light{};                // slot 0
  std::vector<float> positions;     // x, y, z of every vertex in the shared buffer
  std::vector<D3DCOLOR> colours;    // the diffuse colour of every vertex
  D3DCOLOR firstColour = 0;         // the diffuse colour of vertex 0
  bool depthClearedBefore = false;  // a depth-only clear came since the previous draw
};

// A Direct3D device that passes every call on to the real one and notes the draws and clears.
class SpyD3DDevice final : public ForwardingD3DDevice {
 public:
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                               UINT startIndex, UINT primitiveCount) override;

  std::vector<DrawRecord> draws;
  std::vector<D3DCOLOR> targetClears;  // colours of the clears of the render target

 private:
  IDirect3DVertexBuffer8* stream_ = nullptr;
  IDirect3DBaseTexture8* texture_ = nullptr;
  bool depthCleared_ = false;
};

class SpyRenderDevice final : public RenderDevice {
 public:
  SpyRenderDevice() : RenderDevice(0) {}

  ~SpyRenderDevice() override {
    // The real device owns the interfaces; the base must find nothing of its own to release.
    device = nullptr;
    window = nullptr;
    vertexBuffer = nullptr;
    indexBuffer = nullptr;
    running = false;
    ready = false;
  }

  StatusCode Create(int width, int height) override {
    const StatusCode status = real_.Create(width, height);
    if (status < 0) return status;
    spy_.Attach(real_.GetD3DDevice());
    device = &spy_;
    window = real_.GetWindow();
    vertexBuffer = real_.GetVertexBuffer();
    indexBuffer = real_.GetIndexBuffer();
    running = true;
    ready = true;
    return 0;
  }

  // Presents through the real device and follows its readiness (a lost device is not ready).
  StatusCode Update() override {
    const StatusCode status = real_.Update();
    vertexBuffer = real_.GetVertexBuffer();
    indexBuffer = real_.GetIndexBuffer();
    running = real_.IsRunning();
    ready = real_.IsReady();
    return status;
  }

  LRESULT HandleMessage(UINT m, WPARAM w, LPARAM l) override {
    return real_.HandleMessage(m, w, l);
  }

  std::vector<DrawRecord>& Draws() { return spy_.draws; }
  std::vector<D3DCOLOR>& TargetClears() { return spy_.targetClears; }
  void Forget() {
    spy_.draws.clear();
    spy_.targetClears.clear();
  }

 private:
  D3DRenderDevice real_{0};
  SpyD3DDevice spy_;
};
