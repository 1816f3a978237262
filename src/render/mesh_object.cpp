#include "render/mesh_object.h"

#include "render/mesh_buffers.h"
#include "render/toolkit_vertex.h"
#include "render/vertex_normals.h"

namespace {

// Camera-space normal (x, y) to texture (0.5 x + 0.5, 0.5 - 0.5 y).
D3DXMATRIX SphereMapMatrix() {
  D3DXMATRIX m;
  m._11 = 0.5f;
  m._22 = -0.5f;
  m._33 = 1.0f;
  m._41 = 0.5f;
  m._42 = 0.5f;
  m._44 = 1.0f;
  return m;
}

}  // namespace

void MeshObject::SetLight(int index, Light* light) {
  if (index < 1 || index > kLightSlots) return;
  lights[index - 1] = light;
}

StatusCode MeshObject::Render() {
  if (!device || !device->IsReady()) return status::kDeviceNotReady;
  if (!mesh) return status::kNoMesh;
  // A hand-filled mesh may claim a count without its array: that draws as nothing.
  if (mesh->vertexCount <= 0 || !mesh->vertices) return status::kNoVertices;
  if (mesh->vertexCount > kMaxVertices) return status::kTooManyVertices;
  if (mesh->faceCount <= 0 || !mesh->faces) return status::kNoFaces;
  if (mesh->faceCount > kMaxFaces) return status::kTooManyFaces;
  if (!camera) return status::kNoCamera;
  if (lighting && !material) return status::kNoMaterial;
  IDirect3DDevice8* d3dDevice = device->GetD3DDevice();

  ComputeVertexNormals(*mesh, normals_);

  BYTE* vertexBytes = nullptr;
  if (FAILED(device->GetVertexBuffer()->Lock(0, 0, &vertexBytes, 0))) {
    return status::kVertexBufferNotLocked;
  }
  FillMeshVertices(*mesh, normals_.data(), color, reinterpret_cast<ToolkitVertex*>(vertexBytes));
  device->GetVertexBuffer()->Unlock();

  BYTE* indexBytes = nullptr;
  if (FAILED(device->GetIndexBuffer()->Lock(0, 0, &indexBytes, 0))) {
    return status::kIndexBufferNotLocked;
  }
  FillMeshIndices(*mesh, reinterpret_cast<WORD*>(indexBytes));
  device->GetIndexBuffer()->Unlock();

  if (depthClear) device->ClearDepth(1.0f);

  const D3DXMATRIX world = WorldRotation(rotationX, rotationY, rotationZ);
  const D3DXMATRIX view = CameraView(*camera);
  const D3DXMATRIX projection = CameraProjection(*camera, 50.0f);
  d3dDevice->SetTransform(D3DTS_WORLD, &world);
  d3dDevice->SetTransform(D3DTS_VIEW, &view);
  d3dDevice->SetTransform(D3DTS_PROJECTION, &projection);

  d3dDevice->SetTexture(0, texture ? texture->GetD3DTexture() : nullptr);
  d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d3dDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  d3dDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);

  if (sphereMap) {
    const D3DXMATRIX sphere = SphereMapMatrix();
    d3dDevice->SetTransform(D3DTS_TEXTURE0, &sphere);
    d3dDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    d3dDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL);
  }
  if (additive) {
    // The source factor stays ONE, the default every toolkit draw leaves behind.
    d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  }
  if (!culling) d3dDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  if (flatShading) d3dDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  SetLightingStates(d3dDevice, lighting, specular, ambient, material, lights);

  DrawSharedBuffers(device, static_cast<UINT>(mesh->vertexCount),
                    static_cast<UINT>(mesh->faceCount));

  RestoreLightingStates(d3dDevice, lighting, specular, lights);
  if (flatShading) d3dDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  if (!culling) d3dDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  if (additive) {
    d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  }
  d3dDevice->SetTexture(0, nullptr);
  d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d3dDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  d3dDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  if (sphereMap) {
    d3dDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d3dDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  }
  return 0;
}
