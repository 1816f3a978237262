#include "render/draw_states.h"

#include <cstddef>

namespace {

// A state and the value it has between draws.
template <class Type>
struct StateDefault {
  Type type;
  DWORD value;
};

constexpr StateDefault<D3DRENDERSTATETYPE> kRenderDefaults[] = {
    {D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO}, {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_CULLMODE, D3DCULL_CCW},   {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
};

constexpr StateDefault<D3DTEXTURESTAGESTATETYPE> kStageDefaults[] = {
    {D3DTSS_COLORARG2, D3DTA_CURRENT},     {D3DTSS_MAGFILTER, D3DTEXF_POINT},
    {D3DTSS_MINFILTER, D3DTEXF_POINT},     {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {D3DTSS_TEXCOORDINDEX, 0},
};

template <class Type, std::size_t N>
DWORD DefaultIn(const StateDefault<Type> (&table)[N], Type type) {
  for (const StateDefault<Type>& d : table) {
    if (d.type == type) return d.value;
  }
  return 0;
}

struct Setter {
  IDirect3DDevice8* device;
  void operator()(const RenderStateChange& c) const { device->SetRenderState(c.type, c.value); }
  void operator()(const StageStateChange& c) const {
    device->SetTextureStageState(0, c.type, c.value);
  }
  void operator()(const TextureChange& c) const { device->SetTexture(0, c.texture); }
  void operator()(const TextureMatrixChange& c) const {
    device->SetTransform(D3DTS_TEXTURE0, &c.matrix);
  }
  void operator()(const LightingChange& c) const {
    SetLightingStates(device, c.lighting, c.specular, c.ambient, c.material, *c.lights);
  }
};

struct Restorer {
  IDirect3DDevice8* device;
  void operator()(const RenderStateChange& c) const {
    device->SetRenderState(c.type, DefaultRenderState(c.type));
  }
  void operator()(const StageStateChange& c) const {
    device->SetTextureStageState(0, c.type, DefaultStageState(c.type));
  }
  void operator()(const TextureChange&) const { device->SetTexture(0, nullptr); }
  void operator()(const TextureMatrixChange&) const {}
  void operator()(const LightingChange& c) const {
    RestoreLightingStates(device, c.lighting, c.specular, *c.lights);
  }
};

}  // namespace

DWORD DefaultRenderState(D3DRENDERSTATETYPE type) { return DefaultIn(kRenderDefaults, type); }

DWORD DefaultStageState(D3DTEXTURESTAGESTATETYPE type) { return DefaultIn(kStageDefaults, type); }

DrawStates& DrawStates::Group() {
  if (groupCount_ < kMaxGroups) groupStarts_[groupCount_++] = changeCount_;
  groupStarts_[groupCount_] = changeCount_;
  return *this;
}

DrawStates& DrawStates::Add(const StateChange& change) {
  if (changeCount_ < kMaxChanges) changes_[changeCount_++] = change;
  groupStarts_[groupCount_] = changeCount_;
  return *this;
}

void DrawStates::Apply(IDirect3DDevice8* device) const {
  for (int i = 0; i < changeCount_; ++i) std::visit(Setter{device}, changes_[i]);
}

void DrawStates::Restore(IDirect3DDevice8* device) const {
  for (int group = groupCount_ - 1; group >= 0; --group) {
    for (int i = groupStarts_[group]; i < groupStarts_[group + 1]; ++i) {
      std::visit(Restorer{device}, changes_[i]);
    }
  }
}
