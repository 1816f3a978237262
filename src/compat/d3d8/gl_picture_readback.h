// A software rasteriser's finished pictures on their way to the window through memory, one
// frame behind: each frame's picture is read into one of two pixel buffers while the one read a
// frame ago is handed on. The rasteriser draws the next frame while the CPU shows the last,
// rather than each waiting for the other.
#pragma once

#include <cstdint>
#include <functional>

#include "compat/d3d8/render_size.h"

namespace compat::d3d8 {

class GlPictureReadback {
 public:
  // Takes the picture, rows top first, 0xAARRGGBB; its size is that of the frame it was read in.
  using Show = std::function<bool(const std::uint32_t* pixels, PixelSize size)>;

  GlPictureReadback() = default;
  GlPictureReadback(const GlPictureReadback&) = delete;
  GlPictureReadback& operator=(const GlPictureReadback&) = delete;

  // Starts reading the picture of the bound context's framebuffer, and shows the one read at
  // the frame before, if any. True when there was nothing to show yet, else what show returned;
  // false where buffers cannot be mapped (WebGL).
  bool Exchange(unsigned framebuffer, PixelSize size, const Show& show);
  // The buffers go with the context: call with it current, before it is deleted.
  void Release();

 private:
  struct Slot {
    unsigned buffer = 0;
    PixelSize size;  // of the picture read into it; zero when none is waiting
  };
  Slot slots_[2];
  int next_ = 0;
};

}  // namespace compat::d3d8
