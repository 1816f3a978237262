// Texture creation from an image file: decode, apply the colour key, resample to the size
// asked for with the triangle filter, and write the texels into a new one-level texture. A
// device drawing at more pixels than its size gets the picture from the high-resolution set,
// at a multiple of the size asked for: texture coordinates stay as they are.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "compat/d3d8/texture_detail.h"
#include "compat/d3dx/d3dx8.h"
#include "compat/d3dx/high_resolution.h"
#include "compat/d3dx/image_file.h"
#include "compat/d3dx/resample.h"

namespace {

using compat::d3dx::Image;
using compat::d3dx::ImageFileFormat;
using compat::d3dx::ImageLoadStatus;

bool FormatSupported(D3DFORMAT format) {
  return format == D3DFMT_UNKNOWN || format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8;
}

bool FilterSupported(DWORD filter) {
  // Every filter kind is carried out by the triangle filter, the one the show asks for;
  // dithering does nothing at 8 bits per channel and the mirror flags are not honoured.
  const DWORD kind = filter & 0xFF;
  return filter == D3DX_DEFAULT || (kind >= D3DX_FILTER_NONE && kind <= D3DX_FILTER_BOX);
}

bool SizeGiven(UINT requested) { return requested != 0 && requested != D3DX_DEFAULT; }

// 0 or D3DX_DEFAULT take the file's own size.
UINT ChooseSize(UINT requested, std::uint32_t fromFile) {
  return SizeGiven(requested) ? requested : fromFile;
}

// The asked size times the factor, but never beyond the larger file.
UINT DetailedSize(UINT requested, std::uint32_t factor, std::uint32_t fromFile) {
  return std::max<UINT>(requested, std::min<UINT>(requested * factor, fromFile));
}

// The colour key is a full 0xAARRGGBB value; matching texels become transparent black.
void ApplyColorKey(Image& image, D3DCOLOR key) {
  if (key == 0) return;
  for (std::uint32_t& texel : image.texels) {
    if (texel != key) continue;
    texel = 0;
    image.hasAlpha = true;
  }
}

HRESULT Upload(IDirect3DTexture8* texture, const Image& image, bool opaque) {
  D3DLOCKED_RECT locked{};
  const HRESULT result = texture->LockRect(0, &locked, nullptr, 0);
  if (FAILED(result)) return result;
  const DWORD alphaBits = opaque ? 0xFF000000u : 0u;  // X8R8G8B8 keeps its unused byte at 0xFF
  auto* base = static_cast<BYTE*>(locked.pBits);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const std::uint32_t* in = image.texels.data() + std::size_t{y} * image.width;
    auto* out = reinterpret_cast<DWORD*>(base + std::size_t{y} * locked.Pitch);
    for (std::uint32_t x = 0; x < image.width; ++x) out[x] = in[x] | alphaBits;
  }
  return texture->UnlockRect(0);
}

void FillSourceInfo(D3DXIMAGE_INFO* info, const Image& image, D3DFORMAT format,
                    ImageFileFormat fileFormat) {
  if (!info) return;
  *info = {image.width,
           image.height,
           1,
           1,
           format,
           D3DRTYPE_TEXTURE,
           fileFormat == ImageFileFormat::Jpeg ? D3DXIFF_JPG : D3DXIFF_BMP};
}

// One level: the stand-in keeps no mipmap chains and the show asks for none. The device
// checks the size before any resampling is done.
HRESULT MakeTexture(IDirect3DDevice8* device, const Image& image, UINT width, UINT height,
                    DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  IDirect3DTexture8* created = nullptr;
  HRESULT result = device->CreateTexture(width, height, 1, usage, format, pool, &created);
  if (FAILED(result)) return result;
  result = Upload(created, compat::d3dx::ResampleTriangle(image, width, height),
                  format == D3DFMT_X8R8G8B8);
  if (FAILED(result)) {
    created->Release();
    return result;
  }
  *texture = created;
  return D3D_OK;
}

HRESULT LoadFailure(ImageLoadStatus status) {
  return status == ImageLoadStatus::Unreadable ? D3DERR_NOTAVAILABLE : D3DXERR_INVALIDDATA;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR path, UINT width, UINT height,
                                     UINT /*mipLevels*/, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD filter, DWORD /*mipFilter*/,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo,
                                     PALETTEENTRY* /*palette*/, IDirect3DTexture8** texture) {
  if (texture) *texture = nullptr;
  if (!device || !path || !texture || !FormatSupported(format) || !FilterSupported(filter)) {
    return D3DERR_INVALIDCALL;
  }
  Image image;
  ImageFileFormat fileFormat = ImageFileFormat::Unknown;
  // Only a size the caller chose can be multiplied: a file's own size is the caller's to know.
  const float detail = SizeGiven(width) && SizeGiven(height)
                           ? compat::d3d8::TextureDetailScale(device)
                           : 1.0f;
  if (compat::d3dx::LoadHighResolution(path, detail, image, fileFormat)) {
    const std::uint32_t factor = compat::d3dx::DetailFactor(detail);
    width = DetailedSize(width, factor, image.width);
    height = DetailedSize(height, factor, image.height);
  } else {
    const ImageLoadStatus status = compat::d3dx::LoadImageFile(path, image, fileFormat);
    if (status != ImageLoadStatus::Ok) return LoadFailure(status);
  }
  const D3DFORMAT fileTexelFormat = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  ApplyColorKey(image, colorKey);
  if (format == D3DFMT_UNKNOWN) format = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  IDirect3DTexture8* created = nullptr;
  const HRESULT result =
      MakeTexture(device, image, ChooseSize(width, image.width), ChooseSize(height, image.height),
                  usage, format, pool, &created);
  if (FAILED(result)) return result;
  FillSourceInfo(sourceInfo, image, fileTexelFormat, fileFormat);
  *texture = created;
  return D3D_OK;
}
