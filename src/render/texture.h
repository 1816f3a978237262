// One Direct3D texture made from an image file at a size the scene chooses. On a device that
// draws at more pixels than its size, the texture's larger picture is made in the background
// (compat/d3dx/texture_load.h): Load has then checked the file, and the texture is made between
// frames once its picture is ready (MakeOneLoadedTexture) or, at the latest, when it is first
// asked for.
#pragma once

#include <memory>

#include "base/status.h"
#include "compat/d3d8/d3d8.h"
#include "compat/d3dx/texture_load.h"
#include "platform/render_device.h"

struct Texture {
  explicit Texture(RenderDevice* device) : device(device) {}
  ~Texture() { Release(); }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The image at path, resampled to width x height. 0, -28 device not ready (nothing is tried),
  // -29 the image could not be made into a texture (the texture is then empty). A texture
  // already held is released first.
  StatusCode Load(const char* path, unsigned width, unsigned height);
  // Drops the Direct3D texture, or the load still making it; any number of times.
  void Release();
  // The Direct3D texture, made first if its load is still open (waiting for its picture).
  IDirect3DTexture8* GetD3DTexture();

  IDirect3DTexture8* texture = nullptr;              // owned reference
  std::shared_ptr<compat::d3dx::TextureLoad> pending;  // while the texture is still to be made
  RenderDevice* device;                               // not owned
};

// Between frames: makes one texture whose larger picture is ready, so that the frame that first
// draws it does not wait. False when there was none.
bool MakeOneLoadedTexture();
