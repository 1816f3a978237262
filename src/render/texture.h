// One Direct3D texture made from an image file at a size the scene chooses.
#pragma once

#include "base/status.h"
#include "compat/d3d8/d3d8.h"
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
  // Drops the Direct3D texture; any number of times.
  void Release();
  IDirect3DTexture8* GetD3DTexture() const { return texture; }

  IDirect3DTexture8* texture = nullptr;  // owned reference
  RenderDevice* device;                  // not owned
};
