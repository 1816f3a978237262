#include "render/particle_system.h"

#include "render/particle_buffers.h"

namespace {

// The particle system's part of the shared draw (ToolkitDrawKind): a sprite of four vertices and
// two triangles on each mesh vertex. The rotation goes into the positions, so the world stays the
// identity.
struct ParticleDraw {
  static constexpr float kFarPlane = 100.0f;
  static constexpr UINT kVerticesPerSprite = 4;
  static constexpr UINT kTrianglesPerSprite = 2;

  const ParticleSystem& particles;

  StatusCode CheckLimits() const {
    if (particles.mesh->vertexCount > ParticleSystem::kMaxParticles) {
      return status::kTooManyParticles;
    }
    return status::kOk;
  }
  void FillVertices(const D3DXMATRIX& view, ToolkitVertex* out) const {
    D3DXMATRIX inverseView;  // stays zero for a degenerate camera: the sprites shrink to points
    D3DXMatrixInverse(&inverseView, nullptr, &view);
    const D3DXMATRIX world =
        WorldRotation(particles.rotationX, particles.rotationY, particles.rotationZ);
    FillParticleVertices(*particles.mesh, world, MakeSpriteCorners(inverseView, particles.size),
                         particles.color, particles.spikes, out);
  }
  void FillIndices(WORD* out) const { FillParticleIndices(particles.mesh->vertexCount, out); }
  D3DXMATRIX World() const {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
  }
  UINT VertexCount() const { return kVerticesPerSprite * Count(); }
  UINT PrimitiveCount() const { return kTrianglesPerSprite * Count(); }
  UINT Count() const { return static_cast<UINT>(particles.mesh->vertexCount); }
  DrawStates States() const;
};

DrawStates ParticleDraw::States() const {
  DrawStates states;
  // Without a texture stage 0 is left alone: every draw unbinds its texture afterwards.
  if (particles.texture) {
    states.Group()
        .Add(TextureChange{particles.texture->GetD3DTexture()})
        .Add(StageStateChange{D3DTSS_COLORARG2, D3DTA_DIFFUSE})
        .Add(StageStateChange{D3DTSS_MAGFILTER, D3DTEXF_LINEAR})
        .Add(StageStateChange{D3DTSS_MINFILTER, D3DTEXF_LINEAR});
  }
  // Multiplied, on a back buffer without alpha, is destination x source: dark sprites darken.
  const DWORD source = particles.multiplyBlend ? D3DBLEND_SRCALPHASAT : D3DBLEND_SRCALPHA;
  const DWORD destination = particles.multiplyBlend ? D3DBLEND_SRCCOLOR : D3DBLEND_ONE;
  states.Group()
      .Add(RenderStateChange{D3DRS_ALPHABLENDENABLE, TRUE})
      .Add(RenderStateChange{D3DRS_SRCBLEND, source})
      .Add(RenderStateChange{D3DRS_DESTBLEND, destination})
      .Add(RenderStateChange{D3DRS_ZWRITEENABLE, FALSE});
  states.Group().Add(LightingChange{particles.lighting, particles.specular, particles.ambient,
                                    particles.material, &particles.lights});
  if (particles.spikes) states.Group().Add(RenderStateChange{D3DRS_CULLMODE, D3DCULL_NONE});
  return states;
}

}  // namespace

StatusCode ParticleSystem::Render() { return RenderToolkitDraw(*this, ParticleDraw{*this}); }
