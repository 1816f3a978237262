// Rasterisation of processed vertices through OpenGL 3.3 core: stage 0 (texture and diffuse),
// the specular add, fog, blending, the depth test and culling, mapped from the device's
// states, into the back buffer that is bound when it draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compat/d3d8/depth_slice.h"
#include "compat/d3d8/device_state.h"
#include "compat/d3d8/render_size.h"
#include "compat/d3d8/vertex_pipeline.h"

namespace compat::d3d8 {

class Texture;

struct TriangleList {
  const ProcessedVertex* vertices;
  std::size_t vertexCount;
  const std::uint16_t* indices;  // three per triangle, into vertices
  std::size_t indexCount;
};

class GlRasteriser {
 public:
  // Needs the device's OpenGL context to be current. Null when the shader cannot be built.
  // webGl2Only: only what WebGL2 offers is used (see RenderSettings).
  static std::unique_ptr<GlRasteriser> Create(bool webGl2Only);
  ~GlRasteriser();
  GlRasteriser(const GlRasteriser&) = delete;
  GlRasteriser& operator=(const GlRasteriser&) = delete;

  // Into the bound back buffer, whose real pixels are `scale` times the device's, at the given
  // slice of its depth range.
  void Draw(const DeviceState& state, Texture* stage0, const TriangleList& triangles,
            PixelScale scale, DepthSlice depth);
  // Copies changed texels to OpenGL, which keeps them from then on.
  void UploadTexture(Texture& texture);
  void DeleteTexture(Texture& texture);
  // Level 0 as 0xAARRGGBB, width x height of them, into `texels`.
  void ReadTexture(const Texture& texture, DWORD* texels);

  // Forget what is known of the OpenGL state (after someone else has changed it).
  void InvalidateStateCache();

 private:
  struct Impl;
  explicit GlRasteriser(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace compat::d3d8
