// The general drawing object: a mesh seen through a camera, optionally textured and lit, drawn
// in one self-contained draw that puts every state it changed back to its default.
#pragma once

#include <vector>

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

class MeshObject {
 public:
  static constexpr std::int32_t kMaxVertices = 65536;
  static constexpr std::int32_t kMaxFaces = 65536;

  explicit MeshObject(RenderDevice* device) : device(device) {}

  // Setters only store; nothing is checked before Render. Null clears a pointer.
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
  void EnableAdditive() { additive = true; }
  void DisableAdditive() { additive = false; }
  // No scene maps spheres; the switch is offered so the mode can be shown and tested.
  void EnableSphereMap() { sphereMap = true; }
  void DisableSphereMap() { sphereMap = false; }
  void EnableFlatShading() { flatShading = true; }
  void DisableFlatShading() { flatShading = false; }
  void EnableCulling() { culling = true; }
  void DisableCulling() { culling = false; }
  void EnableLighting() { lighting = true; }
  void DisableLighting() { lighting = false; }
  void EnableSpecular() { specular = true; }
  void DisableSpecular() { specular = false; }

  // One draw. 0, or -28 device not ready, -30 no mesh, -31 no vertices, -37 more than 65,536
  // vertices, -38 no faces, -39 more than 65,536 faces, -33 no camera, -34 lighting without a
  // material, -35 / -36 a shared buffer cannot be locked. A count below 0, or a count without
  // its array, counts as none.
  // Leaves the fields as they are.
  StatusCode Render();

  RenderDevice* device;
  Mesh* mesh = nullptr;
  Camera* camera = nullptr;
  Texture* texture = nullptr;
  Material* material = nullptr;
  Light* lights[kLightSlots] = {};  // light 1 ... light 4
  float rotationX = 0.0f;
  float rotationY = 0.0f;
  float rotationZ = 0.0f;
  D3DCOLOR color = 0x00FFFFFF;
  D3DCOLOR ambient = 0xFFFFFFFF;
  bool depthClear = true;
  bool additive = false;
  bool sphereMap = false;
  bool flatShading = false;
  bool culling = true;
  bool lighting = false;
  bool specular = false;

 private:
  // The states a draw sets and puts back, from the switches above.
  DrawStates States() const;

  // Scratch of the normals, kept between draws so that a draw allocates nothing once warm.
  std::vector<D3DXVECTOR3> normals_;
};
