// Texture creation from an image file: decode, apply the colour key, resample to the size
// asked for with the triangle filter, and write the texels into a new one-level texture. A
// device drawing at more pixels than its size gets the picture from the high-resolution set,
// at a multiple of the size asked for: texture coordinates stay as they are.
#include <cstdint>
#include <utility>

#include "compat/d3dx/d3dx8.h"
#include "compat/d3dx/high_resolution.h"
#include "compat/d3dx/image_file.h"
#include "compat/d3dx/texture_making.h"

namespace {

using compat::d3dx::Image;
using compat::d3dx::ImageFileFormat;
using compat::d3dx::ImageLoadStatus;

bool FilterSupported(DWORD filter) {
  // Every filter kind is carried out by the triangle filter, the one the show asks for;
  // dithering does nothing at 8 bits per channel and the mirror flags are not honoured.
  const DWORD kind = filter & 0xFF;
  return filter == D3DX_DEFAULT || (kind >= D3DX_FILTER_NONE && kind <= D3DX_FILTER_BOX);
}

void FillSourceInfo(D3DXIMAGE_INFO* info, std::uint32_t width, std::uint32_t height,
                    D3DFORMAT format, ImageFileFormat fileFormat) {
  if (!info) return;
  *info = {width,
           height,
           1,
           1,
           format,
           D3DRTYPE_TEXTURE,
           fileFormat == ImageFileFormat::Jpeg ? D3DXIFF_JPG : D3DXIFF_BMP};
}

}  // namespace

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, LPCSTR path, UINT width, UINT height,
                                     UINT /*mipLevels*/, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD filter, DWORD /*mipFilter*/,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* sourceInfo,
                                     PALETTEENTRY* /*palette*/, IDirect3DTexture8** texture) {
  using namespace compat::d3dx;
  if (texture) *texture = nullptr;
  if (!device || !path || !texture || !FormatSupported(format) || !FilterSupported(filter)) {
    return D3DERR_INVALIDCALL;
  }
  Image image;
  ImageFileFormat fileFormat = ImageFileFormat::Unknown;
  // Only a size the caller chose can be multiplied: a file's own size is the caller's to know.
  const float detail = SizeGiven(width) && SizeGiven(height)
                           ? TextureDetailScale(device)
                           : 1.0f;
  if (LoadHighResolution(path, detail, image, fileFormat)) {
    const std::uint32_t factor = DetailFactor(detail);
    width = DetailedSize(width, factor, image.width);
    height = DetailedSize(height, factor, image.height);
  } else {
    const ImageLoadStatus status = LoadImageFile(path, image, fileFormat);
    if (status != ImageLoadStatus::Ok) return LoadFailure(status);
  }
  const std::uint32_t fileWidth = image.width;
  const std::uint32_t fileHeight = image.height;
  const D3DFORMAT fileTexelFormat = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  ApplyColorKey(image, colorKey);
  const UINT madeWidth = ChooseSize(width, image.width);
  const UINT madeHeight = ChooseSize(height, image.height);
  const TextureRequest request{width, height, usage, format, pool};
  IDirect3DTexture8* created = nullptr;
  const HRESULT result =
      MakeTexture(device, std::move(image), madeWidth, madeHeight, request, &created);
  if (FAILED(result)) return result;
  FillSourceInfo(sourceInfo, fileWidth, fileHeight, fileTexelFormat, fileFormat);
  *texture = created;
  return D3D_OK;
}
