#include "support/spying_render_device.h"

#include <cstring>
#include <utility>

namespace {

DWORD RenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state) {
  DWORD value = 0xDEADBEEF;
  device->GetRenderState(state, &value);
  return value;
}

// The render states a draw record keeps, and where.
struct StateField {
  D3DRENDERSTATETYPE state;
  DWORD DrawRecord::*field;
};

constexpr StateField kStateFields[] = {
    {D3DRS_ALPHABLENDENABLE, &DrawRecord::alphaBlend},
    {D3DRS_SRCBLEND, &DrawRecord::srcBlend},
    {D3DRS_DESTBLEND, &DrawRecord::destBlend},
    {D3DRS_ZWRITEENABLE, &DrawRecord::zWrite},
    {D3DRS_CULLMODE, &DrawRecord::cullMode},
    {D3DRS_SHADEMODE, &DrawRecord::shadeMode},
    {D3DRS_LIGHTING, &DrawRecord::lighting},
    {D3DRS_SPECULARENABLE, &DrawRecord::specular},
    {D3DRS_AMBIENT, &DrawRecord::ambient},
    {D3DRS_FOGENABLE, &DrawRecord::fog},
    {D3DRS_FOGCOLOR, &DrawRecord::fogColour},
    {D3DRS_FOGSTART, &DrawRecord::fogStart},
    {D3DRS_FOGEND, &DrawRecord::fogEnd},
};

// The shared buffer's vertex: position at 0, diffuse colour at 24, 36 bytes in all.
constexpr UINT kVertexBytes = 36;
constexpr UINT kColourOffset = 24;

}  // namespace

HRESULT SpyD3DDevice::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                            DWORD stencil) {
  if (flags & D3DCLEAR_TARGET) targetClears.push_back(color);
  if (flags == D3DCLEAR_ZBUFFER) depthCleared_ = true;
  return inner_->Clear(count, rects, flags, color, z, stencil);
}

HRESULT SpyD3DDevice::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  if (stage == 0) texture_ = texture;
  return inner_->SetTexture(stage, texture);
}

HRESULT SpyD3DDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  if (stream == 0) stream_ = buffer;
  return inner_->SetStreamSource(stream, buffer, stride);
}

HRESULT SpyD3DDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                           UINT startIndex, UINT primitiveCount) {
  DrawRecord record;
  record.vertexCount = vertexCount;
  record.primitiveCount = primitiveCount;
  record.texture = texture_;
  inner_->GetTransform(D3DTS_WORLD, &record.world);
  inner_->GetTransform(D3DTS_VIEW, &record.view);
  inner_->GetTransform(D3DTS_PROJECTION, &record.projection);
  for (const StateField& kept : kStateFields) record.*kept.field = RenderState(inner_, kept.state);
  inner_->GetMaterial(&record.material);
  inner_->GetLight(0, &record.light);
  record.depthClearedBefore = depthCleared_;
  depthCleared_ = false;
  BYTE* data = nullptr;
  if (stream_ && SUCCEEDED(stream_->Lock(0, 0, &data, 0))) {
    for (UINT i = 0; i < vertexCount; ++i) {
      float position[3];
      D3DCOLOR colour;
      std::memcpy(position, data + kVertexBytes * i, sizeof(position));
      std::memcpy(&colour, data + kVertexBytes * i + kColourOffset, sizeof(colour));
      record.positions.insert(record.positions.end(), position, position + 3);
      record.colours.push_back(colour);
    }
    std::memcpy(&record.firstColour, data + kColourOffset, sizeof(D3DCOLOR));
    stream_->Unlock();
  }
  draws.push_back(std::move(record));
  return inner_->DrawIndexedPrimitive(type, minIndex, vertexCount, startIndex, primitiveCount);
}
