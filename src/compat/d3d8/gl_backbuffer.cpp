#include "compat/d3d8/gl_backbuffer.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "compat/d3d8/rasteriser_time.h"
#include "compat/win32/window_internal.h"

namespace compat::d3d8 {

void RequestGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only ever receives finished pictures; depth lives in the back buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

namespace {

// A software OpenGL allocates and frees blocks of megabytes for every few draws. glibc would
// hand them back to the system and take them again, page fault by page fault; kept in the
// heap, they are reused (an eighth less CPU in scenes of hundreds of draws, the same peak).
void KeepLargeBlocksInTheHeap() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

}  // namespace

std::unique_ptr<GlBackBuffer> GlBackBuffer::Create(HWND window, int width, int height) {
  KeepLargeBlocksInTheHeap();
  std::unique_ptr<GlBackBuffer> backBuffer(new GlBackBuffer);
  if (!backBuffer->Init(window, width, height)) return nullptr;
  return backBuffer;
}

bool GlBackBuffer::Init(HWND window, int width, int height) {
  SDL_Window* sdlWindow = win32::SdlWindowOf(window);
  if (!sdlWindow || width <= 0 || height <= 0) return false;
  window_ = window;
  context_ = SDL_GL_CreateContext(sdlWindow);
  if (!context_) return false;
  if (epoxy_gl_version() < 33) return false;
  return MakeBuffers(width, height);
}

bool GlBackBuffer::MakeBuffers(int width, int height) {
  width_ = width;
  height_ = height;
  depthKnown_ = false;
  depthSlice_ = 0;
  glGenRenderbuffers(1, &colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  glViewport(0, 0, width, height);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlBackBuffer::DeleteBuffers() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
}

bool GlBackBuffer::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  MakeCurrent();
  DeleteBuffers();
  return MakeBuffers(width, height);
}

GlBackBuffer::~GlBackBuffer() {
  if (!context_) return;
  MakeCurrent();
  if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
  DeleteBuffers();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

void GlBackBuffer::BindForDrawing() {
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

void GlBackBuffer::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_) {
    SDL_GL_MakeCurrent(win32::SdlWindowOf(window_), static_cast<SDL_GLContext>(context_));
  }
}

void GlBackBuffer::SetFullScreen(bool fullScreen) {
  SDL_Window* sdlWindow = win32::SdlWindowOf(window_);
  if (sdlWindow) SDL_SetWindowFullscreen(sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlBackBuffer::SetSwapInterval(bool waitForRetrace) {
  MakeCurrent();
  SDL_GL_SetSwapInterval(waitForRetrace ? 1 : 0);
}

void GlBackBuffer::Clear(bool target, std::uint32_t color, bool depth, float z) {
  const RasteriserTimeScope timed;
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  if (target) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (depth) ClearDepth(std::clamp(z, 0.0f, 1.0f));
}

void GlBackBuffer::ClearDepth(float z) {
  const bool sameValue = depthKnown_ && z == depthClearedTo_;
  if (sameValue && !sliceWritten_) return;  // nothing written since
  if (sameValue && z == 1.0f && depthSlice_ + 1 < kDepthSlices) {
    ++depthSlice_;
    sliceWritten_ = false;
    return;
  }
  ClearDepthBuffer(z);
}

void GlBackBuffer::ClearDepthBuffer(float z) {
  const bool onlyWritten = depthKnown_ && z == depthClearedTo_;
  const int* w = written_;
  glDepthMask(GL_TRUE);
  depthSlice_ = 0;
  const DepthSlice slice = CurrentDepthSlice();
  glClearDepth(slice.base + slice.width * z);
  if (onlyWritten) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(w[0], w[1], w[2] - w[0], w[3] - w[1]);
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  depthKnown_ = true;
  depthClearedTo_ = z;
  written_[0] = written_[1] = written_[2] = written_[3] = 0;
  sliceWritten_ = false;
}

DepthSlice GlBackBuffer::CurrentDepthSlice() const {
  constexpr float kWidth = 1.0f / kDepthSlices;
  return {1.0f - static_cast<float>(depthSlice_ + 1) * kWidth, kWidth};
}

void GlBackBuffer::MarkDepthWritten(int left, int bottom, int right, int top) {
  left = std::max(left, 0);
  bottom = std::max(bottom, 0);
  right = std::min(right, width_);
  top = std::min(top, height_);
  if (right <= left || top <= bottom) return;
  sliceWritten_ = true;
  int* w = written_;
  if (w[2] <= w[0] || w[3] <= w[1]) {
    w[0] = left;
    w[1] = bottom;
    w[2] = right;
    w[3] = top;
    return;
  }
  w[0] = std::min(w[0], left);
  w[1] = std::min(w[1], bottom);
  w[2] = std::max(w[2], right);
  w[3] = std::max(w[3], top);
}

void GlBackBuffer::PresentToWindow() {
  const RasteriserTimeScope timed;
  SDL_Window* sdlWindow = win32::SdlWindowOf(window_);
  if (!sdlWindow) return;
  MakeCurrent();
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GL_GetDrawableSize(sdlWindow, &drawableWidth, &drawableHeight);
  if (drawableWidth <= 0 || drawableHeight <= 0) return;

  // Largest rectangle of the back buffer's aspect that fits, centred.
  int outWidth = drawableWidth;
  int outHeight = drawableWidth * height_ / width_;
  if (outHeight > drawableHeight) {
    outHeight = drawableHeight;
    outWidth = drawableHeight * width_ / height_;
  }
  const int left = (drawableWidth - outWidth) / 2;
  const int bottom = (drawableHeight - outHeight) / 2;

  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  const bool sameSize = outWidth == width_ && outHeight == height_;
  glBlitFramebuffer(0, 0, width_, height_, left, bottom, left + outWidth, bottom + outHeight,
                    GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(sdlWindow);
  LimitFramesInFlight();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
}

// A software rasteriser queues several frames' worth of binned triangles, tens of megabytes
// each in busy scenes. Waiting for the frame before this one keeps one frame drawing while the
// next is prepared, which is all the overlap two cores can use.
void GlBackBuffer::LimitFramesInFlight() {
  if (previousFrame_) {
    glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT,
                     GL_TIMEOUT_IGNORED);
    glDeleteSync(static_cast<GLsync>(previousFrame_));
  }
  previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlBackBuffer::ReadPixels(std::vector<std::uint8_t>& rgb) {
  const RasteriserTimeScope timed;
  MakeCurrent();
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
  rgb.resize(rowBytes * static_cast<std::size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // OpenGL's first row is the bottom one.
  std::vector<std::uint8_t> row(rowBytes);
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* a = rgb.data() + static_cast<std::size_t>(top) * rowBytes;
    std::uint8_t* b = rgb.data() + static_cast<std::size_t>(bottom) * rowBytes;
    std::memcpy(row.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, row.data(), rowBytes);
  }
}

}  // namespace compat::d3d8
