// Helpers for the toolkit tests: small data files written into the test's temporary directory,
// a device that records every call a draw makes, and a real device on the off-screen context
// with readers for its states; on either, what a mesh object or a particle system is given.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compat/d3d8/d3d8.h"
#include "platform/d3d_render_device.h"
#include "render/camera.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/texture.h"
#include "support/device_fixture.h"

namespace toolkit_test {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit uncompressed Windows bitmap; colourAt(x, y) gives 0xRRGGBB with y = 0 the top row.
Bytes BmpBytes(int width, int height, const std::function<std::uint32_t(int, int)>& colourAt);

// Fills a mesh by hand, as a scene may: vertexCount points on a small spiral around the origin
// and faceCount faces over consecutive vertices. Arrays made with new[], as Free expects.
void MakeHandMesh(Mesh& mesh, std::int32_t vertexCount, std::int32_t faceCount);

// Writes bytes to a fresh file in the test's temporary directory and returns its path.
std::string WriteTempFile(const std::string& name, const Bytes& bytes);

// A vertex or index buffer of plain memory whose Lock can be made to fail. Lives as long as its
// owner; reference counting is only counted.
template <class Interface>
class MemoryBuffer final : public Interface {
 public:
  MemoryBuffer(std::vector<std::string>& log, const char* name, std::size_t bytes)
      : log_(log), name_(name), bytes_(bytes) {}
  ~MemoryBuffer() override = default;
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT Unlock() override;

  std::vector<BYTE>& Bytes() { return bytes_; }
  bool failLock = false;
  ULONG references = 1;
  UINT lastOffset = 99, lastSize = 99;
  DWORD lastFlags = 99;

 private:
  std::vector<std::string>& log_;
  const char* name_;
  std::vector<BYTE> bytes_;
};

// A Direct3D device that only writes down what it is asked, one line per call, such as
// "RS LIGHTING 0", "TSS 0 MAGFILTER 2", "SetTransform WORLD", "LightEnable 1 1",
// "DrawIndexedPrimitive 4 0 4 0 2".
class RecordingD3DDevice final : public IDirect3DDevice8 {
 public:
  explicit RecordingD3DDevice(std::vector<std::string>& log) : log_(log) {}
  ~RecordingD3DDevice() override = default;

  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT TestCooperativeLevel() override { return D3D_OK; }
  HRESULT Reset(D3DPRESENT_PARAMETERS*) override { return D3D_OK; }
  HRESULT Present(const RECT*, const RECT*, HWND, const void*) override { return D3D_OK; }
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer8**) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer8**) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                        IDirect3DTexture8**) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTexture(DWORD, IDirect3DBaseTexture8**) override { return D3DERR_INVALIDCALL; }
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                               UINT startIndex, UINT primitiveCount) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE, DWORD*) override { return D3DERR_INVALIDCALL; }
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD*) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override { return D3DERR_INVALIDCALL; }
  HRESULT SetMaterial(const D3DMATERIAL8* material) override;
  HRESULT GetMaterial(D3DMATERIAL8*) override { return D3DERR_INVALIDCALL; }
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT GetLight(DWORD, D3DLIGHT8*) override { return D3DERR_INVALIDCALL; }
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD, BOOL*) override { return D3DERR_INVALIDCALL; }
  HRESULT SetViewport(const D3DVIEWPORT8*) override { return D3DERR_INVALIDCALL; }
  HRESULT GetViewport(D3DVIEWPORT8*) override { return D3DERR_INVALIDCALL; }

  // What the last calls were given, for the tests that check values rather than order.
  std::map<DWORD, D3DMATRIX> transforms;
  const D3DMATERIAL8* material = nullptr;
  std::map<DWORD, const D3DLIGHT8*> lights;
  IDirect3DBaseTexture8* texture = nullptr;
  const void* streamSource = nullptr;
  const void* indices = nullptr;

 private:
  std::vector<std::string>& log_;
};

// A texture that is only ever bound, never drawn from.
class FakeD3DTexture final : public IDirect3DTexture8 {
 public:
  ~FakeD3DTexture() override = default;
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  DWORD GetLevelCount() override { return 1; }
  HRESULT GetLevelDesc(UINT, D3DSURFACE_DESC*) override { return D3DERR_INVALIDCALL; }
  HRESULT LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override {
    return D3DERR_INVALIDCALL;
  }
  HRESULT UnlockRect(UINT) override { return D3DERR_INVALIDCALL; }
  ULONG references = 1;
};

// A render device over the recording device and two memory buffers of the shared sizes.
class RecordingRenderDevice final : public RenderDevice {
 public:
  RecordingRenderDevice();
  ~RecordingRenderDevice() override;

  StatusCode Create(int, int) override { return 0; }
  StatusCode Update() override { return 0; }
  LRESULT HandleMessage(UINT, WPARAM, LPARAM) override { return 0; }

  void SetReady(bool value) { ready = value; }

  std::vector<std::string> log;
  RecordingD3DDevice recorder{log};
  MemoryBuffer<IDirect3DVertexBuffer8> vertices{log, "VB", RenderDevice::kVertexBufferBytes};
  MemoryBuffer<IDirect3DIndexBuffer8> indices{log, "IB", RenderDevice::kIndexBufferBytes};
};

// Everything a draw could leave behind on a device, read back through the Get calls.
struct DeviceSnapshot {
  std::array<DWORD, 256> renderStates{};
  std::array<std::array<DWORD, 32>, 2> stageStates{};  // stages 0 and 1
  IDirect3DBaseTexture8* texture0 = nullptr;
  std::array<D3DMATRIX, 4> transforms{};  // world, view, projection, texture 0
  D3DMATERIAL8 material{};
  std::array<D3DLIGHT8, 4> lights{};
  std::array<BOOL, 4> lightDefined{};
  std::array<BOOL, 4> lightEnabled{};
};
DeviceSnapshot TakeSnapshot(IDirect3DDevice8* device);
// Field by field, with a message naming the first difference; empty when equal.
std::string Difference(const DeviceSnapshot& a, const DeviceSnapshot& b);

// A real device on the off-screen context, made for every test, with the states it had fresh.
class ToolkitDeviceTest : public DeviceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  IDirect3DDevice8* D3D() const { return device.GetD3DDevice(); }
  DWORD RenderState(D3DRENDERSTATETYPE state) const;
  DWORD StageState(D3DTEXTURESTAGESTATETYPE type) const;
  D3DMATRIX Transform(D3DTRANSFORMSTATETYPE type) const;
  IDirect3DBaseTexture8* BoundTexture() const;  // stage 0, without keeping a reference
  // The vertices and indices now in the shared buffers.
  std::vector<std::uint8_t> VertexBytes(std::size_t count) const;
  std::vector<WORD> Indices(std::size_t count) const;

  D3DRenderDevice device{0};
  DeviceSnapshot fresh;
};

bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b, float tolerance = 1e-6f);

// What a draw of a mesh object or a particle system is given: a 4 x 3 quad, a camera, a
// material and four lights.
struct DrawInputs {
  DrawInputs() { quad.BuildQuad(4.0f, 3.0f); }

  // A draw of the quad through the camera: ready to render.
  template <class Draw>
  Draw MakeDrawOn(RenderDevice* device) {
    Draw draw(device);
    draw.SetMesh(&quad);
    draw.SetCamera(&camera);
    return draw;
  }

  Mesh quad;
  Camera camera;
  Material material;
  Light light1, light2, light3, light4;
};

// A draw of the kind Draw (MeshObject or ParticleSystem) on the recording device, with a texture
// that holds the fake Direct3D texture only where a test puts it in.
template <class Draw>
class ToolkitDrawCallsTest : public ::testing::Test, protected DrawInputs {
 protected:
  Draw MakeDraw() { return MakeDrawOn<Draw>(&device); }

  RecordingRenderDevice device;
  FakeD3DTexture d3dTexture;
  Texture texture{&device};
};

// A draw of the kind Draw on a real device.
template <class Draw>
class ToolkitDrawDeviceTest : public ToolkitDeviceTest, protected DrawInputs {
 protected:
  Draw MakeDraw() { return MakeDrawOn<Draw>(&device); }
};

}  // namespace toolkit_test
