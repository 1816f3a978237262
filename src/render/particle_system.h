// A cloud of flat camera-facing sprites, one on every vertex of a mesh, blended onto the picture
// without depth writes: additively, or multiplied for dark sprites.
#pragma once

#include "base/status.h"
#include "compat/d3d8/d3d8.h"
#include "platform/render_device.h"
#include "render/camera.h"
#include "render/draw_states.h"
#include "render/draw_steps.h"
#include "render/light.h"
#include "render/material.h"
#include "render/mesh.h"
#include "render/texture.h"

class ParticleSystem {
 public:
  // Four vertices per particle fill the 65,536 of the shared vertex buffer exactly.
  static constexpr std::int32_t kMaxParticles = 16384;

  explicit ParticleSystem(RenderDevice* device) : device(device) {}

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
  void SetAmbient(D3DCOLOR value) { ambient = value; }
  void SetSize(float value) { size = value; }
  void SetColor(D3DCOLOR value) { color = value; }
  void EnableDepthClear() { depthClear = true; }
  void DisableDepthClear() { depthClear = false; }
  void EnableLighting() { lighting = true; }
  void DisableLighting() { lighting = false; }
  void EnableSpecular() { specular = true; }
  void DisableSpecular() { specular = false; }
  void EnableSpikes() { spikes = true; }
  void DisableSpikes() { spikes = false; }
  void EnableMultiplyBlend() { multiplyBlend = true; }
  void DisableMultiplyBlend() { multiplyBlend = false; }

  // One draw. 0, or -28 device not ready, -30 no mesh, -31 no vertices (a count below 0, or a
  // count without its array, counts as none), -32 more than 16,384 vertices, -33 no camera, -34
  // lighting without a material, -35 / -36 a shared buffer cannot be locked. The faces are not
  // looked at.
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
  D3DCOLOR ambient = 0xFFFFFFFF;
  float size = 0.15f;  // half the side of a sprite
  D3DCOLOR color = 0xFFFFFFFF;
  bool depthClear = true;
  bool lighting = false;
  bool specular = false;
  bool spikes = false;
  bool multiplyBlend = false;

 private:
  // The states a draw sets and puts back, from the switches above.
  DrawStates States() const;
};
