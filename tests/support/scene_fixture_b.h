// Helpers for the scene tests of ZwartEnWit, Test and Velmo: a render device that notes every
// draw the real off-screen device makes, stand-in data files, a manual clock in whole
// milliseconds and the presented picture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compat/d3d8/d3d8.h"
#include "platform/d3d_render_device.h"
#include "scenes/scene.h"
#include "support/device_fixture.h"
#include "support/forwarding_d3d_device.h"
#include "support/spying_render_device.h"
#include "support/toolkit_fixture.h"

namespace scene_test_b {

// One DrawIndexedPrimitive as the device saw it.
struct DrawRecord {
  UINT vertexCount = 0;
  UINT primitiveCount = 0;
  IDirect3DBaseTexture8* texture = nullptr;  // stage 0; identity only, no reference kept
  D3DMATRIX world{};
  D3DMATRIX view{};
  D3DMATRIX projection{};
  DWORD alphaBlend = 0, srcBlend = 0, destBlend = 0, zWrite = 0, cullMode = 0, shadeMode = 0,
        lighting = 0, specular = 0, ambient = 0, fog = 0;
  std::vector<float> positions;     // x, y, z of every vertex in the shared buffer
  std::vector<D3DCOLOR> colours;    // the diffuse colour of every vertex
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

using SpyRenderDevice = SpyingRenderDevice<SpyD3DDevice>;

// The rules every scene keeps: Render before Init and after Release refuses with the caption and
// draws nothing, a second Init refuses, Release runs any number of times, and the scene can be
// initialised again.
void ExpectSceneSkeleton(Scene& scene, SpyRenderDevice& device, const char* caption);

// The presented picture, top row first.
struct Frame {
  std::vector<std::uint8_t> rgb;
  int width = 0;
  int height = 0;
  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

// Presents the frame drawn so far (through device.Update) and returns it.
Frame PresentFrame(RenderDevice& device);

// Each channel within tolerance.
::testing::AssertionResult NearColour(std::uint32_t got, std::uint32_t expected, int tolerance);

// LookAtLH from eye to at with up +y, for comparing with a draw's view matrix.
D3DMATRIX LookAt(float ex, float ey, float ez, float ax, float ay, float az);
::testing::AssertionResult SameMatrix(const D3DMATRIX& got, const D3DMATRIX& expected,
                                      float tolerance);

// A scene test: the spy device made, the manual clock at a base, data paths pointing at a fresh
// directory of stand-in files, debugger output captured.
class SceneTestB : public DeviceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The manual clock at the base plus whole milliseconds.
  void SetClockMilliseconds(std::int64_t milliseconds);
  // Writes Data/<name> under the test's data directory.
  void WriteData(const std::string& name, const toolkit_test::Bytes& bytes);
  void RemoveData(const std::string& name);
  // A plain 24-bit bitmap of one colour; saved under a .jpg name it loads just the same.
  static toolkit_test::Bytes PlainImage(std::uint32_t rgb, int width = 8, int height = 8);
  // A closed octahedron (six vertices, eight faces), and a mesh of n points on a ring of radius
  // 100 at z = 10 without faces.
  static toolkit_test::Bytes OctahedronMsh(float radius);
  static toolkit_test::Bytes RingMsh(int points);

  SpyRenderDevice device;
  std::string dataDirectory;
  std::vector<std::string> debugLines;
};

}  // namespace scene_test_b
