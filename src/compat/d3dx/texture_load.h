// Textures from image files, made in two steps so that a device drawing at more pixels than its
// size does not wait for the high-resolution set before its first frame. The first step reads
// the original file, which decides success or failure as D3DXCreateTextureFromFileExA does, and
// leaves the larger picture to the background (background_task.h). The second makes the
// texture, on the thread that draws: between frames as soon as the picture is ready
// (MakeOneReadyTexture), or when the texture is first wanted, waiting for the picture then.
// The larger picture only ever adds detail: where it cannot be read, or the device refuses a
// texture of its size, the original's texture is made instead.
#pragma once

#include <memory>

#include "compat/d3d8/d3d8.h"

namespace compat::d3dx {

class TextureLoad;

// D3DXCreateTextureFromFileExA with the triangle filter, no colour key and no source
// information: width x height, or the file's own size for 0 or D3DX_DEFAULT. With D3D_OK either
// the texture is made at once (a device at its own size, a size not given, or no larger picture
// to wait for) or `load` holds what FinishTexture needs; on failure neither.
HRESULT BeginTextureFromFile(IDirect3DDevice8* device, const char* path, UINT width, UINT height,
                             D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture,
                             std::shared_ptr<TextureLoad>& load);

// The load's texture, with its reference handed to the caller: made now if it was not yet,
// waiting for the larger picture if need be. A failure only when the device refuses even the
// original's texture, said on the debugger output.
HRESULT FinishTexture(TextureLoad& load, IDirect3DTexture8** texture);

// Between frames: makes the texture of the earliest unfinished load whose picture is ready, so
// that the frame that first draws it does not wait. False when there was none.
bool MakeOneReadyTexture();

}  // namespace compat::d3dx
