#include "render/mesh_object.h"

#include "render/draw_states.h"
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

  const DrawStates states = States();
  states.Apply(d3dDevice);
  DrawSharedBuffers(device, static_cast<UINT>(mesh->vertexCount),
                    static_cast<UINT>(mesh->faceCount));
  states.Restore(d3dDevice);
  return status::kOk;
}

DrawStates MeshObject::States() const {
  DrawStates states;
  states.Group()
      .Add(TextureChange{texture ? texture->GetD3DTexture() : nullptr})
      .Add(StageStateChange{D3DTSS_COLORARG2, D3DTA_DIFFUSE})
      .Add(StageStateChange{D3DTSS_MAGFILTER, D3DTEXF_LINEAR})
      .Add(StageStateChange{D3DTSS_MINFILTER, D3DTEXF_LINEAR});
  if (sphereMap) {
    states.Add(TextureMatrixChange{SphereMapMatrix()})
        .Add(StageStateChange{D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2})
        .Add(StageStateChange{D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACENORMAL});
  }
  if (additive) {
    // The source factor stays ONE, the default every toolkit draw leaves behind.
    states.Group()
        .Add(RenderStateChange{D3DRS_ALPHABLENDENABLE, TRUE})
        .Add(RenderStateChange{D3DRS_DESTBLEND, D3DBLEND_ONE})
        .Add(RenderStateChange{D3DRS_ZWRITEENABLE, FALSE});
  }
  if (!culling) states.Group().Add(RenderStateChange{D3DRS_CULLMODE, D3DCULL_NONE});
  if (flatShading) states.Group().Add(RenderStateChange{D3DRS_SHADEMODE, D3DSHADE_FLAT});
  states.Group().Add(LightingChange{lighting, specular, ambient, material, &lights});
  return states;
}
