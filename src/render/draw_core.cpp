#include "render/draw_core.h"

void ToolkitDraw::SetLight(int index, Light* light) {
  if (index < 1 || index > kLightSlots) return;
  lights[index - 1] = light;
}

StatusCode CheckMeshVertices(const ToolkitDraw& draw) {
  if (!draw.device || !draw.device->IsReady()) return status::kDeviceNotReady;
  if (!draw.mesh) return status::kNoMesh;
  // A hand-filled mesh may claim a count without its array: that draws as nothing.
  if (draw.mesh->vertexCount <= 0 || !draw.mesh->vertices) return status::kNoVertices;
  return status::kOk;
}

StatusCode CheckCameraAndMaterial(const ToolkitDraw& draw) {
  if (!draw.camera) return status::kNoCamera;
  if (draw.lighting && !draw.material) return status::kNoMaterial;
  return status::kOk;
}

void SetDrawTransforms(IDirect3DDevice8* device, const D3DXMATRIX& world, const D3DXMATRIX& view,
                       const D3DXMATRIX& projection) {
  device->SetTransform(D3DTS_WORLD, &world);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
}
