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

  const DrawStates states = States();
  states.Apply(d3dDevice);
  DrawSharedBuffers(device, static_cast<UINT>(4 * count), static_cast<UINT>(2 * count));
  states.Restore(d3dDevice);
  return status::kOk;
}

DrawStates ParticleSystem::States() const {
  DrawStates states;
  // Without a texture stage 0 is left alone: every draw unbinds its texture afterwards.
  if (texture) {
    states.Group()
        .Add(TextureChange{texture->GetD3DTexture()})
        .Add(StageStateChange{D3DTSS_COLORARG2, D3DTA_DIFFUSE})
        .Add(StageStateChange{D3DTSS_MAGFILTER, D3DTEXF_LINEAR})
        .Add(StageStateChange{D3DTSS_MINFILTER, D3DTEXF_LINEAR});
  }
  // Multiplied, on a back buffer without alpha, is destination x source: dark sprites darken.
  const DWORD source = multiplyBlend ? D3DBLEND_SRCALPHASAT : D3DBLEND_SRCALPHA;
  const DWORD destination = multiplyBlend ? D3DBLEND_SRCCOLOR : D3DBLEND_ONE;
  states.Group()
      .Add(RenderStateChange{D3DRS_ALPHABLENDENABLE, TRUE})
      .Add(RenderStateChange{D3DRS_SRCBLEND, source})
      .Add(RenderStateChange{D3DRS_DESTBLEND, destination})
      .Add(RenderStateChange{D3DRS_ZWRITEENABLE, FALSE});
  states.Group().Add(LightingChange{lighting, specular, ambient, material, &lights});
  if (spikes) states.Group().Add(RenderStateChange{D3DRS_CULLMODE, D3DCULL_NONE});
  return states;
}
