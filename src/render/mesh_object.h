// The general drawing object: a mesh seen through a camera, optionally textured and lit, drawn
// in one self-contained draw that puts every state it changed back to its default.
#pragma once

#include <vector>

#include "base/status.h"
#include "compat/d3dx/d3dx8.h"
#include "platform/render_device.h"
#include "render/draw_core.h"

class MeshObject : public ToolkitDraw {
 public:
  static constexpr std::int32_t kMaxVertices = 65536;
  static constexpr std::int32_t kMaxFaces = 65536;
  static constexpr D3DCOLOR kDefaultColor = 0x00FFFFFF;

  // The shared fields and setters are those of ToolkitDraw.
  explicit MeshObject(RenderDevice* device) : ToolkitDraw(device, kDefaultColor) {}

  void EnableAdditive() { additive = true; }
  void DisableAdditive() { additive = false; }
  // No scene maps spheres; the switch is offered so the mode can be shown and tested.
  void EnableSphereMap() { sphereMap = true; }
  void DisableSphereMap() { sphereMap = false; }
  void EnableFlatShading() { flatShading = true; }
  void DisableFlatShading() { flatShading = false; }
  void EnableCulling() { culling = true; }
  void DisableCulling() { culling = false; }

  // One draw. 0, or -28 device not ready, -30 no mesh, -31 no vertices, -37 more than 65,536
  // vertices, -38 no faces, -39 more than 65,536 faces, -33 no camera, -34 lighting without a
  // material, -35 / -36 a shared buffer cannot be locked. A count below 0, or a count without
  // its array, counts as none.
  // Leaves the fields as they are.
  StatusCode Render();

  bool additive = false;
  bool sphereMap = false;
  bool flatShading = false;
  bool culling = true;

 private:
  // Scratch of the normals, kept between draws so that a draw allocates nothing once warm.
  std::vector<D3DXVECTOR3> normals_;
};
