// The Direct3D 8 device: the state it keeps, its back buffer, presentation and the emulated
// loss of the device while its full-screen window is minimised.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/d3d8/buffers.h"
#include "compat/d3d8/device_state.h"
#include "compat/d3d8/draw_bindings.h"
#include "compat/d3d8/gl_backbuffer.h"
#include "compat/d3d8/gl_rasteriser.h"
#include "compat/d3d8/own_interfaces.h"
#include "compat/d3d8/ref_counted.h"
#include "compat/run_config.h"

namespace compat::d3d8 {

class Texture;

// The vertex format of every draw: position, normal, diffuse colour, one texture pair.
constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class Device final : public RefCounted<IDirect3DDevice8>, public ITextureDetail {
 public:
  // Makes the device and its back buffer; D3DERR_NOTAVAILABLE when OpenGL cannot be had. The
  // run's settings are read here, once, and kept for the device's life.
  static HRESULT Create(IDirect3D8* owner, HWND window, const D3DPRESENT_PARAMETERS& parameters,
                        const RunConfig& settings, IDirect3DDevice8** device);

  HRESULT QueryInterface(REFIID id, void** object) override {
    return AnswerQuery<ITextureDetail>(*this, *this, IID_ITextureDetail, id, object);
  }
  float TextureDetailScale() override;

  HRESULT TestCooperativeLevel() override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND overrideWindow,
                  const void* dirtyRegion) override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;

  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** buffer) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** texture) override;

  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                               UINT startIndex, UINT primitiveCount) override;

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT GetMaterial(D3DMATERIAL8* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;

  const DeviceState& State() const { return state_; }
  GlBackBuffer& BackBuffer() { return *backBuffer_; }
  bool IsLost() const { return loss_ != Loss::None; }

  void AddDefaultPoolResource() { ++defaultPoolResources_; }
  void RemoveDefaultPoolResource() { --defaultPoolResources_; }

  // Bindings do not keep a resource alive (so that a reset can follow the release of the
  // buffers); a resource that goes is unbound here.
  void Forget(Texture* texture);
  // A texture's texels to OpenGL after a lock, and back for the next one.
  void UploadTexels(Texture& texture);
  void ReadTexels(const Texture& texture, std::vector<DWORD>& texels);
  void Forget(const VertexBuffer* buffer);
  void Forget(const IndexBuffer* buffer);

 private:
  enum class Loss { None, Lost, NotReset };

  Device(IDirect3D8* owner, HWND window, const D3DPRESENT_PARAMETERS& parameters,
         const RunConfig& settings, std::unique_ptr<GlBackBuffer> backBuffer,
         std::unique_ptr<GlRasteriser> rasteriser);
  ~Device() override;
  void ApplyPresentParameters();

  IDirect3D8* owner_;
  HWND window_;
  D3DPRESENT_PARAMETERS parameters_;
  const RunConfig settings_;
  HRESULT Rasterise(UINT minIndex, UINT vertexCount, UINT startIndex, UINT primitiveCount);

  std::unique_ptr<GlBackBuffer> backBuffer_;
  std::unique_ptr<GlRasteriser> rasteriser_;
  DeviceState state_;
  DrawBindings bindings_;
  std::vector<ProcessedVertex> processed_;  // scratch of every draw, kept to avoid allocations
  std::vector<std::uint16_t> triangles_;
  Loss loss_ = Loss::None;
  int defaultPoolResources_ = 0;
};

}  // namespace compat::d3d8
