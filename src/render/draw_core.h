// What the mesh object and the particle system share: one record of the fields and setters both
// have, and the one draw both run, from the checks to the states put back. A kind of draw adds
// only what is its own (ToolkitDrawKind): its limits, what it writes into the shared buffers, its
// world matrix and far plane, and its states.
#pragma once

#include <concepts>

#include "base/status.h"
#include "compat/d3dx/d3dx8.h"
#include "platform/render_device.h"
#include "render/camera.h"
#include "render/draw_states.h"
#include "render/draw_steps.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/texture.h"
#include "render/toolkit_vertex.h"

// A mesh seen through a camera, optionally textured and lit. Setters only store; nothing is
// checked before a draw. Null clears a pointer.
struct ToolkitDraw {
  // The default colour is the one thing the kinds start with differently.
  ToolkitDraw(RenderDevice* device, D3DCOLOR color) : device(device), color(color) {}

  void SetMesh(Mesh* value) { mesh = value; }
  void SetCamera(Camera* value) { camera = value; }
  void SetTexture(Texture* value) { texture = value; }
  void SetMaterial(Material* value) { material = value; }
  // index 1 ... 4 is device light slot 0 ... 3; any other index changes nothing.
  void SetLight(int index, Light* light);
  void SetRotationX(float radians) { rotationX = radians; }
  void SetRotationY(float radians) { rotationY = radians; }
  void SetRotationZ(float radians) { rotationZ = radians; }
  void SetColor(D3DCOLOR value) { color = value; }
  void SetAmbient(D3DCOLOR value) { ambient = value; }
  void EnableDepthClear() { depthClear = true; }
  void DisableDepthClear() { depthClear = false; }
  void EnableLighting() { lighting = true; }
  void DisableLighting() { lighting = false; }
  void EnableSpecular() { specular = true; }
  void DisableSpecular() { specular = false; }

  RenderDevice* device;
  Mesh* mesh = nullptr;
  Camera* camera = nullptr;
  Texture* texture = nullptr;
  Material* material = nullptr;
  Light* lights[kLightSlots] = {};  // light 1 ... light 4
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  float rotationZ = 0.0f;
  D3DCOLOR color;
  D3DCOLOR ambient = 0xFFFFFFFF;
  bool depthClear = true;
  bool lighting = false;
  bool specular = false;
};

// What a kind of draw adds to RenderToolkitDraw; every call but CheckLimits comes after all
// checks passed, so the mesh has vertices and the camera is there.
template <class Kind>
concept ToolkitDrawKind = requires(Kind& kind, const D3DXMATRIX& view, ToolkitVertex* vertices,
                                   WORD* indices) {
  // Its own checks, between those of the vertices and of the camera: 0 or a failure.
  { kind.CheckLimits() } -> std::same_as<StatusCode>;
  // Given the camera's view, into the locked buffers.
  kind.FillVertices(view, vertices);
  kind.FillIndices(indices);
  { kind.World() } -> std::same_as<D3DXMATRIX>;
  { Kind::kFarPlane } -> std::convertible_to<float>;
  { kind.VertexCount() } -> std::same_as<UINT>;
  { kind.PrimitiveCount() } -> std::same_as<UINT>;
  { kind.States() } -> std::same_as<DrawStates>;
};

// The checks before the kind's own: 0, or -28 device not ready, -30 no mesh, -31 no vertices
// (a count below 0, or a count without its array, counts as none).
StatusCode CheckMeshVertices(const ToolkitDraw& draw);
// The checks after the kind's own: 0, or -33 no camera, -34 lighting without a material.
StatusCode CheckCameraAndMaterial(const ToolkitDraw& draw);
void SetDrawTransforms(IDirect3DDevice8* device, const D3DXMATRIX& world, const D3DXMATRIX& view,
                       const D3DXMATRIX& projection);

// One draw: the checks; the shared vertex buffer, then the index buffer, locked and filled; the
// depth cleared if asked; the world, view and projection set; the kind's states set around the
// draw and put back. A failed check or lock (-35 / -36) returns before any state is set.
template <ToolkitDrawKind Kind>
StatusCode RenderToolkitDraw(const ToolkitDraw& draw, Kind kind) {
  StatusCode result = CheckMeshVertices(draw);
  if (result == status::kOk) result = kind.CheckLimits();
  if (result == status::kOk) result = CheckCameraAndMaterial(draw);
  if (result != status::kOk) return result;
  RenderDevice* device = draw.device;
  const D3DXMATRIX view = CameraView(*draw.camera);

  BYTE* bytes = nullptr;
  if (FAILED(device->GetVertexBuffer()->Lock(0, 0, &bytes, 0))) {
    return status::kVertexBufferNotLocked;
  }
  kind.FillVertices(view, reinterpret_cast<ToolkitVertex*>(bytes));
  device->GetVertexBuffer()->Unlock();
  if (FAILED(device->GetIndexBuffer()->Lock(0, 0, &bytes, 0))) {
    return status::kIndexBufferNotLocked;
  }
  kind.FillIndices(reinterpret_cast<WORD*>(bytes));
  device->GetIndexBuffer()->Unlock();

  if (draw.depthClear) device->ClearDepth(1.0f);
  IDirect3DDevice8* d3dDevice = device->GetD3DDevice();
  SetDrawTransforms(d3dDevice, kind.World(), view, CameraProjection(*draw.camera, Kind::kFarPlane));

  const DrawStates states = kind.States();
  states.Apply(d3dDevice);
  DrawSharedBuffers(device, kind.VertexCount(), kind.PrimitiveCount());
  states.Restore(d3dDevice);
  return status::kOk;
}
