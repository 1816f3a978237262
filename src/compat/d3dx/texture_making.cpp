#include "compat/d3dx/texture_making.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "compat/d3d8/own_interfaces.h"
#include "compat/d3dx/d3dx8.h"
#include "compat/d3dx/resample.h"

namespace compat::d3dx {
namespace {

// X8R8G8B8 keeps its unused byte at 0xFF.
constexpr DWORD kOpaqueAlpha = 0xFF000000u;

HRESULT Upload(IDirect3DTexture8* texture, Image&& image, bool opaque) {
  // One of this stand-in's own textures takes the texels as they are; a picture without alpha
  // has every alpha byte at 0xFF already.
  void* store = nullptr;
  if (SUCCEEDED(texture->QueryInterface(compat::d3d8::IID_ITexelStore, &store))) {
    if (opaque && image.hasAlpha) {
      for (std::uint32_t& texel : image.texels) texel |= kOpaqueAlpha;
    }
    const HRESULT filled =
        static_cast<compat::d3d8::ITexelStore*>(store)->Fill(std::move(image.texels));
    texture->Release();
    return filled;
  }
  D3DLOCKED_RECT locked{};
  const HRESULT result = texture->LockRect(0, &locked, nullptr, 0);
  if (FAILED(result)) return result;
  const DWORD alphaBits = opaque ? kOpaqueAlpha : 0u;
  auto* base = static_cast<BYTE*>(locked.pBits);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const std::uint32_t* in = image.texels.data() + std::size_t{y} * image.width;
    auto* out = reinterpret_cast<DWORD*>(base + std::size_t{y} * locked.Pitch);
    for (std::uint32_t x = 0; x < image.width; ++x) out[x] = in[x] | alphaBits;
  }
  return texture->UnlockRect(0);
}

}  // namespace

float TextureDetailScale(IDirect3DDevice8* device) {
  void* detail = nullptr;
  if (FAILED(device->QueryInterface(compat::d3d8::IID_ITextureDetail, &detail))) return 1.0f;
  const float scale = static_cast<compat::d3d8::ITextureDetail*>(detail)->TextureDetailScale();
  device->Release();
  return scale;
}

bool FormatSupported(D3DFORMAT format) {
  return format == D3DFMT_UNKNOWN || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

bool SizeGiven(UINT requested) { return requested != 0 && requested != D3DX_DEFAULT; }

UINT ChooseSize(UINT requested, std::uint32_t fromFile) {
  return SizeGiven(requested) ? requested : fromFile;
}

UINT DetailedSize(UINT requested, std::uint32_t factor, std::uint32_t fromFile) {
  return std::max<UINT>(requested, std::min<UINT>(requested * factor, fromFile));
}

void ApplyColorKey(Image& image, D3DCOLOR key) {
  if (key == 0) return;
  for (std::uint32_t& texel : image.texels) {
    if (texel != key) continue;
    texel = 0;
    image.hasAlpha = true;
  }
}

HRESULT LoadFailure(ImageLoadStatus status) {
  return status == ImageLoadStatus::Unreadable ? D3DERR_NOTAVAILABLE : D3DXERR_INVALIDDATA;
}

// One level: the stand-in keeps no mipmap chains and the show asks for none.
HRESULT MakeTexture(IDirect3DDevice8* device, Image&& picture, UINT width, UINT height,
                    const TextureRequest& request, IDirect3DTexture8** texture) {
  D3DFORMAT format = request.format;
  if (format == D3DFMT_UNKNOWN) format = picture.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  IDirect3DTexture8* created = nullptr;
  HRESULT result =
      device->CreateTexture(width, height, 1, request.usage, format, request.pool, &created);
  if (FAILED(result)) return result;
  result = Upload(created, ResampleTriangle(std::move(picture), width, height),
                  format == D3DFMT_X8R8G8B8);
  if (FAILED(result)) {
    created->Release();
    return result;
  }
  *texture = created;
  return D3D_OK;
}

}  // namespace compat::d3dx
