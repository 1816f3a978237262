// A cloud of flat camera-facing sprites, one on every vertex of a mesh, blended onto the picture
// without depth writes: additively, or multiplied for dark sprites.
#pragma once

#include "base/status.h"
#include "compat/d3d8/d3d8.h"
#include "platform/render_device.h"
#include "render/draw_core.h"

class ParticleSystem : public ToolkitDraw {
 public:
  // Four vertices per particle fill the 65,536 of the shared vertex buffer exactly.
  static constexpr std::int32_t kMaxParticles = 16384;
  static constexpr D3DCOLOR kDefaultColor = 0xFFFFFFFF;

  // The shared fields and setters are those of ToolkitDraw.
  explicit ParticleSystem(RenderDevice* device) : ToolkitDraw(device, kDefaultColor) {}

  void SetSize(float value) { size = value; }
  void EnableSpikes() { spikes = true; }
  void DisableSpikes() { spikes = false; }
  void EnableMultiplyBlend() { multiplyBlend = true; }
  void DisableMultiplyBlend() { multiplyBlend = false; }

  // One draw. 0, or -28 device not ready, -30 no mesh, -31 no vertices (a count below 0, or a
  // count without its array, counts as none), -32 more than 16,384 vertices, -33 no camera, -34
  // lighting without a material, -35 / -36 a shared buffer cannot be locked. The faces are not
  // looked at.
  StatusCode Render();

  float size = 0.15f;  // half the side of a sprite
  bool spikes = false;
  bool multiplyBlend = false;
};
