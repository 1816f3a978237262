// The CPU side of a mesh object draw, per vertex: normals, buffer fill and state calls for a
// 2,000-vertex lit, range-fogged sphere, on a real device. Run with SDL_VIDEODRIVER=offscreen
// for the headless figure. Items per second are vertices per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "compat/d3d8/device_state.h"
#include "compat/d3d8/present_hook.h"
#include "compat/d3d8/vertex_pipeline.h"
#include "platform/d3d_render_device.h"
#include "render/mesh_buffers.h"
#include "render/mesh_object.h"
#include "render/vertex_normals.h"

namespace {

constexpr int kRings = 50;
constexpr int kSegments = 40;  // 50 x 40 = 2,000 vertices, 3,920 faces

// A sphere of radius 1 in latitude rings, poles left open; faces clockwise from outside.
void BuildSphere(Mesh& mesh) {
  mesh.Free();
  mesh.vertexCount = kRings * kSegments;
  mesh.faceCount = 2 * (kRings - 1) * kSegments;
  mesh.vertices = new float[3 * static_cast<std::size_t>(mesh.vertexCount)];
  mesh.faces = new std::int32_t[3 * static_cast<std::size_t>(mesh.faceCount)];
  for (int r = 0; r < kRings; ++r) {
    const float latitude = 3.1415927f * (static_cast<float>(r) + 0.5f) / kRings;
    for (int s = 0; s < kSegments; ++s) {
      const float longitude = 6.2831853f * static_cast<float>(s) / kSegments;
      float* p = mesh.vertices + 3 * (r * kSegments + s);
      p[0] = std::sin(latitude) * std::cos(longitude);
      p[1] = std::cos(latitude);
      p[2] = std::sin(latitude) * std::sin(longitude);
    }
  }
  std::int32_t* face = mesh.faces;
  for (int r = 0; r + 1 < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const int a = r * kSegments + s;
      const int b = r * kSegments + (s + 1) % kSegments;
      const int c = a + kSegments;
      const int d = b + kSegments;
      *face++ = a;
      *face++ = b;
      *face++ = c;
      *face++ = c;
      *face++ = b;
      *face++ = d;
    }
  }
}

enum class DrawKind {
  ToolkitOnly,  // the device takes the draw but neither processes nor rasterises it
  CpuSide,      // processed on the CPU, but the camera looks away, so no pixel is drawn
  WholeDraw,
};

// Off: frames are stepped without drawing, as a capture steps those before its window; the
// device takes each draw but neither processes nor rasterises it.
void DrawFrames(bool drawn) {
  if (drawn) {
    compat::SetPresentHook(nullptr);
  } else {
    compat::SetPresentHook([](const compat::PresentedFrame&) { return false; }, false);
  }
}

void RenderSphere(benchmark::State& state, DrawKind kind) {
  D3DRenderDevice device(0);
  if (device.Create(640, 480) != 0) {
    state.SkipWithError("no device");
    return;
  }
  DrawFrames(kind != DrawKind::ToolkitOnly);
  Mesh sphere;
  BuildSphere(sphere);
  Camera camera;
  if (kind == DrawKind::CpuSide) camera.SetTarget(0.0f, 0.0f, -8.0f);
  Material material;
  Light light;
  light.SetDirection(0.3f, -0.5f, 1.0f);
  MeshObject object(&device);
  object.SetMesh(&sphere);
  object.SetCamera(&camera);
  object.SetMaterial(&material);
  object.SetLight(1, &light);
  object.EnableLighting();
  EnableFog(&device, 0xFF262626, 2.0f, 6.0f);
  float angle = 0.0f;
  for (auto _ : state) {
    object.SetRotationY(angle += 0.01f);
    if (object.Render() != 0) state.SkipWithError("draw failed");
  }
  DisableFog(&device);
  DrawFrames(true);
  state.SetItemsProcessed(state.iterations() * sphere.vertexCount);
  state.counters["faces"] = sphere.faceCount;
}

void BM_MeshObjectRenderToolkitOnly(benchmark::State& state) {
  RenderSphere(state, DrawKind::ToolkitOnly);
}
BENCHMARK(BM_MeshObjectRenderToolkitOnly)->Unit(benchmark::kMicrosecond);

// Normals, buffer fill, state calls, the stand-in's vertex processing and the hand-over to
// OpenGL (which transforms and clips again on this thread, but draws no pixel).
void BM_MeshObjectRenderGeometryOnly(benchmark::State& state) {
  RenderSphere(state, DrawKind::CpuSide);
}
BENCHMARK(BM_MeshObjectRenderGeometryOnly)->Unit(benchmark::kMicrosecond);

// The whole draw, the rasteriser included (wall time: it works on threads of its own).
void BM_MeshObjectRenderWholeDraw(benchmark::State& state) {
  RenderSphere(state, DrawKind::WholeDraw);
}
BENCHMARK(BM_MeshObjectRenderWholeDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The device's states as the draw leaves them, read back through the Get calls.
compat::d3d8::DeviceState ReadDeviceState(IDirect3DDevice8* device) {
  auto state = compat::d3d8::MakeDefaultDeviceState(640, 480);
  for (DWORD rs = 0; rs < compat::d3d8::kRenderStateCount; ++rs) {
    device->GetRenderState(static_cast<D3DRENDERSTATETYPE>(rs), &state.renderStates[rs]);
  }
  device->GetTransform(D3DTS_WORLD, &state.world);
  device->GetTransform(D3DTS_VIEW, &state.view);
  device->GetTransform(D3DTS_PROJECTION, &state.projection);
  device->GetMaterial(&state.material);
  state.lights[0].defined = device->GetLight(0, &state.lights[0].light) == D3D_OK;
  state.lights[0].enabled = state.lights[0].defined;
  return state;
}

// Exactly our own CPU work of one lit, range-fogged draw: the toolkit's normals, buffer fill and
// state calls, then the stand-in's vertex processing of what the buffer holds.
void BM_MeshObjectRenderCpuSide(benchmark::State& state) {
  D3DRenderDevice device(0);
  if (device.Create(640, 480) != 0) {
    state.SkipWithError("no device");
    return;
  }
  DrawFrames(false);
  Mesh sphere;
  BuildSphere(sphere);
  Camera camera;
  Material material;
  Light light;
  light.SetDirection(0.3f, -0.5f, 1.0f);
  MeshObject object(&device);
  object.SetMesh(&sphere);
  object.SetCamera(&camera);
  object.SetMaterial(&material);
  object.SetLight(1, &light);
  object.EnableLighting();
  EnableFog(&device, 0xFF262626, 2.0f, 6.0f);
  object.Render();
  // The draw restores lighting and fog is the scene's: set them as they were during the draw.
  compat::d3d8::DeviceState drawState = ReadDeviceState(device.GetD3DDevice());
  drawState.renderStates[D3DRS_AMBIENT] = 0xFFFFFFFF;
  std::vector<compat::d3d8::ProcessedVertex> processed(static_cast<std::size_t>(sphere.vertexCount));
  BYTE* bytes = nullptr;
  device.GetVertexBuffer()->Lock(0, 0, &bytes, 0);
  device.GetVertexBuffer()->Unlock();
  const auto* vertices = reinterpret_cast<const compat::d3d8::SourceVertex*>(bytes);
  float angle = 0.0f;
  for (auto _ : state) {
    object.SetRotationY(angle += 0.01f);
    object.Render();
    compat::d3d8::ProcessVertices(drawState, vertices, processed.size(), processed.data());
    benchmark::DoNotOptimize(processed.data());
  }
  DisableFog(&device);
  DrawFrames(true);
  state.SetItemsProcessed(state.iterations() * sphere.vertexCount);
}
BENCHMARK(BM_MeshObjectRenderCpuSide)->Unit(benchmark::kMicrosecond);

void BM_VertexNormals(benchmark::State& state) {
  Mesh sphere;
  BuildSphere(sphere);
  std::vector<D3DXVECTOR3> normals;
  for (auto _ : state) {
    ComputeVertexNormals(sphere, normals);
    benchmark::DoNotOptimize(normals.data());
  }
  state.SetItemsProcessed(state.iterations() * sphere.vertexCount);
}
BENCHMARK(BM_VertexNormals)->Unit(benchmark::kMicrosecond);

void BM_FillMeshBuffers(benchmark::State& state) {
  Mesh sphere;
  BuildSphere(sphere);
  std::vector<D3DXVECTOR3> normals;
  ComputeVertexNormals(sphere, normals);
  std::vector<ToolkitVertex> vertices(static_cast<std::size_t>(sphere.vertexCount));
  std::vector<WORD> indices(3 * static_cast<std::size_t>(sphere.faceCount));
  for (auto _ : state) {
    FillMeshVertices(sphere, normals.data(), 0x00FFFFFF, vertices.data());
    FillMeshIndices(sphere, indices.data());
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(indices.data());
  }
  state.SetItemsProcessed(state.iterations() * sphere.vertexCount);
}
BENCHMARK(BM_FillMeshBuffers)->Unit(benchmark::kMicrosecond);

}  // namespace
