#include "render/particle_system.h"

#include "render/particle_buffers.h"
#include "render/toolkit_vertex.h"

void ParticleSystem::SetLight(int index, Light* light) {
  if (index < 1 || index > kLightSlots) return;
  lights[index - 1] = light;
}

StatusCode ParticleSystem::Render() {
  if (!device || !device->IsReady()) return status::kDeviceNotReady;
  if (!mesh) return status::kNoMesh;
  // A hand-filled mesh may claim a count without its array: that draws as nothing.
  if (mesh->vertexCount <= 0 || !mesh->vertices) return status::kNoVertices;
  if (mesh->vertexCount > kMaxParticles) return status::kTooManyParticles;
  if (!camera) return status::kNoCamera;
  if (lighting && !material) return status::kNoMaterial;
  IDirect3DDevice8* d3dDevice = device->GetD3DDevice();
  const std::int32_t count = mesh->vertexCount;

  BYTE* vertexBytes = nullptr;
  if (FAILED(device->GetVertexBuffer()->Lock(0, 0, &vertexBytes, 0))) {
    return status::kVertexBufferNotLocked;
  }

  const D3DXMATRIX world = WorldRotation(rotationX, rotationY, rotationZ);
  const D3DXMATRIX view = CameraView(*camera);
  D3DXMATRIX inverseView;  // stays zero for a degenerate camera: the sprites shrink to points
  D3DXMatrixInverse(&inverseView, nullptr, &view);

  const SpriteCorners corners = MakeSpriteCorners(inverseView, size);
  FillParticleVertices(*mesh, world, corners, color, spikes,
                       reinterpret_cast<ToolkitVertex*>(vertexBytes));
  device->GetVertexBuffer()->Unlock();

  BYTE* indexBytes = nullptr;
  if (FAILED(device->GetIndexBuffer()->Lock(0, 0, &indexBytes, 0))) {
    return status::kIndexBufferNotLocked;
  }
  FillParticleIndices(count, reinterpret_cast<WORD*>(indexBytes));
  device->GetIndexBuffer()->Unlock();

  if (depthClear) device->ClearDepth(1.0f);

  // The rotation is already in the positions.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const D3DXMATRIX projection = CameraProjection(*camera, 100.0f);
  d3dDevice->SetTransform(D3DTS_WORLD, &identity);
  d3dDevice->SetTransform(D3DTS_VIEW, &view);
  d3dDevice->SetTransform(D3DTS_PROJECTION, &projection);

  // Without a texture stage 0 is left alone: every draw unbinds its texture afterwards.
  if (texture) {
    d3dDevice->SetTexture(0, texture->GetD3DTexture());
    d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d3dDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    d3dDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  }

  d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  if (!multiplyBlend) {
    d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  } else {
    // On a back buffer without alpha this is destination x source: dark sprites darken.
    d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHASAT);
    d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
  }
  d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);

  SetLightingStates(d3dDevice, lighting, specular, ambient, material, lights);
  if (spikes) d3dDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

  DrawSharedBuffers(device, static_cast<UINT>(4 * count), static_cast<UINT>(2 * count));

  if (spikes) d3dDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  RestoreLightingStates(d3dDevice, lighting, specular, lights);
  d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
  d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  if (texture) {
    d3dDevice->SetTexture(0, nullptr);
    d3dDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d3dDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    d3dDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  }
  return 0;
}
