// The OpenGL side of a device: a context on the device's window and the off-screen 640 x 480
// back buffer (colour without alpha, 24-bit depth) that every draw and clear goes to.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/d3d8/depth_slice.h"
#include "compat/win32/win32.h"

namespace compat::d3d8 {

class GlBackBuffer {
 public:
  // Null when the window has no OpenGL 3.3 core context to give.
  static std::unique_ptr<GlBackBuffer> Create(HWND window, int width, int height);
  ~GlBackBuffer();
  GlBackBuffer(const GlBackBuffer&) = delete;
  GlBackBuffer& operator=(const GlBackBuffer&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  void MakeCurrent();
  // Makes the context current and the back buffer the target of draws, over its whole size.
  void BindForDrawing();
  bool Resize(int width, int height);
  void SetFullScreen(bool fullScreen);
  void SetSwapInterval(bool waitForRetrace);

  // Colour as 0xAARRGGBB; either part may be skipped.
  void Clear(bool target, std::uint32_t color, bool depth, float z);

  // A draw may have written depth inside this rectangle (pixels, rows from the bottom, right
  // and top exclusive). A depth clear to the value of the last one only needs to clear the
  // rectangles written since: scenes clear depth before every one of hundreds of small draws.
  void MarkDepthWritten(int left, int bottom, int right, int top);
  void MarkAllDepthWritten() { MarkDepthWritten(0, 0, width_, height_); }

  // Clearing depth to the far plane mostly clears nothing: the draws after it move to a slice
  // of the depth range nearer than everything drawn before, so that every older value compares
  // as the far plane would. (Every depth test gives the same answer as after a real clear, but
  // for a draw exactly on the far plane, which Direct3D clips anyway.) Only when the slices run
  // out, or for a clear to another depth, is the buffer cleared for real.
  DepthSlice CurrentDepthSlice() const;

  // Scales the back buffer into the window with its aspect kept (black bars) and swaps.
  void PresentToWindow();

  // Top row first, R, G, B.
  void ReadPixels(std::vector<std::uint8_t>& rgb);

 private:
  GlBackBuffer() = default;
  bool Init(HWND window, int width, int height);
  bool MakeBuffers(int width, int height);
  void ClearDepth(float z);
  void DeleteBuffers();

  HWND window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  unsigned framebuffer_ = 0;
  unsigned colorBuffer_ = 0;
  unsigned depthBuffer_ = 0;
  int width_ = 0;
  int height_ = 0;
  void ClearDepthBuffer(float z);
  void LimitFramesInFlight();

  // Depth outside the written rectangle holds the value of the last real clear.
  bool depthKnown_ = false;
  float depthClearedTo_ = 1.0f;
  int written_[4] = {0, 0, 0, 0};  // left, bottom, right, top; empty when right <= left
  int depthSlice_ = 0;              // 0 after a real clear, nearer slices after later ones
  bool sliceWritten_ = false;       // depth written since the slice began
  void* previousFrame_ = nullptr;   // GLsync after the last frame presented to the window
};

// The GL attributes that windows must be made with; set before the first window.
void RequestGlAttributes();

}  // namespace compat::d3d8
