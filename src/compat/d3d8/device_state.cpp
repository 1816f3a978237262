#include "compat/d3d8/device_state.h"

#include "compat/bit_cast.h"

namespace compat::d3d8 {
namespace {

DWORD FloatBits(float value) { return BitCast<DWORD>(value); }

void SetRenderStateDefaults(std::array<DWORD, kRenderStateCount>& states) {
  states[D3DRS_ZENABLE] = TRUE;  // the device always has an automatic depth buffer
  states[D3DRS_FILLMODE] = D3DFILL_SOLID;
  states[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  states[D3DRS_ZWRITEENABLE] = TRUE;
  states[D3DRS_LASTPIXEL] = TRUE;
  states[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  states[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  states[D3DRS_CULLMODE] = D3DCULL_CCW;
  states[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  states[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  states[D3DRS_FOGSTART] = FloatBits(0.0f);
  states[D3DRS_FOGEND] = FloatBits(1.0f);
  states[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  states[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  states[D3DRS_CLIPPING] = TRUE;
  states[D3DRS_LIGHTING] = TRUE;
  states[D3DRS_COLORVERTEX] = TRUE;
  states[D3DRS_LOCALVIEWER] = TRUE;
  states[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  states[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  states[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  states[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
}

void SetStageDefaults(std::array<DWORD, kStageStateCount>& stage, DWORD index) {
  const bool first = index == 0;
  stage[D3DTSS_COLOROP] = first ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  stage[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  stage[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  stage[D3DTSS_ALPHAOP] = first ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  stage[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  stage[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  stage[D3DTSS_TEXCOORDINDEX] = index;
  stage[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
  stage[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
  stage[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
  stage[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
  stage[D3DTSS_MINFILTER] = D3DTEXF_POINT;
  stage[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  stage[D3DTSS_MAXANISOTROPY] = 1;
  stage[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
  stage[D3DTSS_COLORARG0] = D3DTA_CURRENT;
  stage[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
  stage[D3DTSS_RESULTARG] = D3DTA_CURRENT;
}

}  // namespace

D3DMATRIX IdentityMatrix() {
  D3DMATRIX matrix{};
  matrix._11 = matrix._22 = matrix._33 = matrix._44 = 1.0f;
  return matrix;
}

D3DLIGHT8 DefaultLight() {
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  return light;
}

DeviceState MakeDefaultDeviceState(UINT backBufferWidth, UINT backBufferHeight) {
  DeviceState state;
  SetRenderStateDefaults(state.renderStates);
  for (DWORD stage = 0; stage < kTextureStageCount; ++stage) {
    SetStageDefaults(state.stageStates[stage], stage);
  }
  state.world = state.view = state.projection = IdentityMatrix();
  state.textureTransforms.fill(IdentityMatrix());
  state.viewport = {0, 0, backBufferWidth, backBufferHeight, 0.0f, 1.0f};
  return state;
}

D3DMATRIX* FindTransform(DeviceState& state, D3DTRANSFORMSTATETYPE type) {
  if (type == D3DTS_WORLD) return &state.world;
  if (type == D3DTS_VIEW) return &state.view;
  if (type == D3DTS_PROJECTION) return &state.projection;
  if (type >= D3DTS_TEXTURE0 && type <= D3DTS_TEXTURE7) {
    return &state.textureTransforms[type - D3DTS_TEXTURE0];
  }
  return nullptr;
}

}  // namespace compat::d3d8
