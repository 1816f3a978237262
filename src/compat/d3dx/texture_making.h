// The steps that every texture made from an image file goes through, shared by the call that
// makes it at once (D3DXCreateTextureFromFileExA) and the load that finishes it later
// (texture_load.h).
#pragma once

#include <cstdint>

#include "compat/d3d8/d3d8.h"
#include "compat/d3dx/image.h"
#include "compat/d3dx/image_file.h"

namespace compat::d3dx {

// What the caller asked for; a size of 0 or D3DX_DEFAULT takes the file's own.
struct TextureRequest {
  UINT width = 0;
  UINT height = 0;
  DWORD usage = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;  // unknown: from the picture, with alpha or without
  D3DPOOL pool = D3DPOOL_MANAGED;
};

// Real pixels per device pixel that textures are worth making for (the larger of x and y):
// above 1 when the device draws at more pixels than its size. 1 for a device that is not one of
// the Direct3D stand-in's own.
float TextureDetailScale(IDirect3DDevice8* device);

bool FormatSupported(D3DFORMAT format);
bool SizeGiven(UINT requested);

// 0 or D3DX_DEFAULT take the file's own size.
UINT ChooseSize(UINT requested, std::uint32_t fromFile);

// The asked size times the factor, but never beyond the larger file.
UINT DetailedSize(UINT requested, std::uint32_t factor, std::uint32_t fromFile);

// The colour key is a full 0xAARRGGBB value; matching texels become transparent black.
void ApplyColorKey(Image& image, D3DCOLOR key);

HRESULT LoadFailure(ImageLoadStatus status);

// A one-level texture of width x height holding the picture (colour key already applied),
// resampled with the triangle filter. The device checks the size before any resampling is done.
HRESULT MakeTexture(IDirect3DDevice8* device, Image&& picture, UINT width, UINT height,
                    const TextureRequest& request, IDirect3DTexture8** texture);

}  // namespace compat::d3dx
