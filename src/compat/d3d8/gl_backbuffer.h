// The OpenGL side of a device: a context on the device's window and the off-screen back buffer
// (colour without alpha, 24-bit depth) that every draw and clear goes to.
//
// The device asks for a size (640 x 480) and keeps seeing it; the buffer itself may have more
// real pixels of the same shape, and be multisampled. Draws map onto the real pixels (see
// Scale), and the multisampled picture is resolved before it is presented or read.
//
// The picture is stored top row first: OpenGL's rows count from the bottom, so the rasteriser
// draws it upside down in OpenGL's terms. That is what puts OpenGL's tie-break for edges
// through pixel centres (bottom-left, in its own orientation) on Direct3D's top-left rule, and
// it lets a read-back take the rows as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/d3d8/depth_slice.h"
#include "compat/d3d8/gl_picture_readback.h"
#include "compat/d3d8/render_size.h"
#include "compat/run_config.h"
#include "compat/win32/win32.h"

namespace compat::d3d8 {

class GlBackBuffer {
 public:
  // Null when the window has no OpenGL 3.3 core context to give, or the buffer cannot be made;
  // the cause goes to standard error.
  static std::unique_ptr<GlBackBuffer> Create(HWND window, PixelSize deviceSize,
                                              const RenderSettings& settings);
  ~GlBackBuffer();
  GlBackBuffer(const GlBackBuffer&) = delete;
  GlBackBuffer& operator=(const GlBackBuffer&) = delete;

  // Real pixels.
  int Width() const { return real_.width; }
  int Height() const { return real_.height; }
  int Samples() const { return samples_; }
  // Real pixels per pixel of the device.
  PixelScale Scale() const { return ScaleBetween(deviceSize_, real_); }
  // The scale that textures are worth making for (DetailScaleFor).
  PixelScale DetailScale() const;

  void MakeCurrent();
  // Makes the context current and the back buffer the target of draws, over its whole size.
  void BindForDrawing();
  // A new size asked for by the device (a reset): the real size keeps its scale.
  bool Resize(PixelSize deviceSize);
  void SetFullScreen(bool fullScreen);
  void SetSwapInterval(bool waitForRetrace);

  // Colour as 0xAARRGGBB; either part may be skipped.
  void Clear(bool target, std::uint32_t color, bool depth, float z);

  // A draw may have written depth inside this rectangle (real pixels, rows from the top, right
  // and bottom exclusive). A depth clear to the value of the last one only needs to clear the
  // rectangles written since: scenes clear depth before every one of hundreds of small draws.
  void MarkDepthWritten(int left, int top, int right, int bottom);
  void MarkAllDepthWritten() { MarkDepthWritten(0, 0, real_.width, real_.height); }

  // Clearing depth to the far plane mostly clears nothing: the draws after it move to a slice
  // of the depth range nearer than everything drawn before, so that every older value compares
  // as the far plane would. (Every depth test gives the same answer as after a real clear, but
  // for a draw exactly on the far plane, which Direct3D clips anyway.) Only when the slices run
  // out, or for a clear to another depth, is the buffer cleared for real.
  DepthSlice CurrentDepthSlice() const;

  // Scales the picture into the window with its shape kept (black bars) and swaps; from a
  // software rasteriser, through memory where the window allows it. A buffer that follows the
  // window takes the window's new size here, for the next frame.
  void PresentToWindow();

  // Top row first, R, G, B, at the real size.
  void ReadPixels(std::vector<std::uint8_t>& rgb);

 private:
  // Colour and depth to draw into; with multisampling, a plain colour buffer to resolve into.
  struct Buffers {
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
    unsigned resolveFramebuffer = 0;
    unsigned resolveColor = 0;
  };

  GlBackBuffer() = default;
  bool Init(HWND window, PixelSize deviceSize, const RenderSettings& settings);
  bool ChooseSamples(int asked);
  PixelSize SizeFor(PixelSize deviceSize) const;
  PixelSize DrawableSize() const;
  bool MakeBuffers(PixelSize real);
  void DeleteBuffers();
  void FollowWindow();
  bool ShowThroughMemory(host::Window* native, unsigned picture, PixelSize drawable);
  void DrawIntoWindow(unsigned picture, const host::Box& box, PixelSize drawable);
  // The framebuffer that holds the finished single-sampled picture.
  unsigned Resolve();
  void ClearDepth(float z);
  void ClearDepthBuffer(float z);
  void LimitFramesInFlight();

  HWND window_ = nullptr;
  void* context_ = nullptr;  // the platform's OpenGL context
  Buffers buffers_;
  PixelSize deviceSize_;
  PixelSize real_;
  RenderSettings settings_;
  bool software_ = false;  // a software rasteriser: the window is not followed
  int samples_ = 0;

  // Depth outside the written rectangle holds the value of the last real clear.
  bool depthKnown_ = false;
  float depthClearedTo_ = 1.0f;
  int written_[4] = {0, 0, 0, 0};  // left, top, right, bottom; empty when right <= left
  int depthSlice_ = 0;              // 0 after a real clear, nearer slices after later ones
  bool sliceWritten_ = false;       // depth written since the slice began
  void* previousFrame_ = nullptr;   // GLsync after the last frame presented to the window
  GlPictureReadback readback_;      // pictures on their way to the window through memory
};

}  // namespace compat::d3d8
