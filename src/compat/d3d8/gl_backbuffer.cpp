/*
 * Owns the OpenGL context on the device's window and the off-screen framebuffer that draws and
 * clears go to, sized in real pixels that may outnumber the device's. Create runs Init, which
 * checks the context's version, picks the sample count and then calls MakeBuffers; Resize and
 * FollowWindow rebuild through DeleteBuffers and MakeBuffers. Depth clears go through ClearDepth,
 * which may skip the clear, move to a nearer depth slice, or clear only the rectangle
 * MarkDepthWritten gathered. PresentToWindow resolves the picture, shows it through memory or by a
 * blit, and binds the back buffer for drawing again.
 */
#include "compat/d3d8/gl_backbuffer.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "compat/d3d8/gl_api.h"
#include "compat/d3d8/rasteriser_time.h"
#include "compat/explained_failure.h"
#include "compat/host/host.h"
#include "compat/win32/window_internal.h"

namespace compat::d3d8 {

namespace {

// A software OpenGL allocates and frees blocks of megabytes for every few draws. glibc would
// hand them back to the system and take them again, page fault by page fault; kept in the
// heap, they are reused (an eighth less CPU in scenes of hundreds of draws, the same peak).
void KeepLargeBlocksInTheHeap() {
#ifdef M_MMAP_THRESHOLD
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

std::string VersionText(int version) {
  // The version comes as major times ten plus minor: 33 gives "3.3".
  return std::to_string(version / 10) + "." + std::to_string(version % 10);
}

// The device's failure shows as a message box; this line says what lies behind it.
bool ReportNoContext(const std::string& reason) {
  ExplainFailure("no OpenGL 3.3 core context: " + reason);
  // Returns false so Init can explain and fail in one statement.
  return false;
}

void ExplainSoftwareSize(const std::string& renderer) {
  const std::string text = std::string("Drawing at the show's own size: ") +
                           (renderer.empty() ? "this OpenGL" : renderer) +
                           " rasterises in software, where every extra pixel costs frames. "
                           "--resolution WxH (and --msaa N) ask for more.\n";
  OutputDebugStringA(text.c_str());
}

}  // namespace

std::unique_ptr<GlBackBuffer> GlBackBuffer::Create(HWND window, PixelSize deviceSize,
                                                  const RenderSettings& settings) {
  KeepLargeBlocksInTheHeap();
  std::unique_ptr<GlBackBuffer> backBuffer(new GlBackBuffer);
  // A failed Init leaves its partial work to the destructor, which deletes whatever context and
  // buffers were made.
  if (!backBuffer->Init(window, deviceSize, settings)) return nullptr;
  return backBuffer;
}

bool GlBackBuffer::Init(HWND window, PixelSize deviceSize, const RenderSettings& settings) {
  host::Window* native = win32::NativeWindowOf(window);
  // A missing host window or a size that is not positive fails without any explanation being
  // written.
  if (!native || deviceSize.width <= 0 || deviceSize.height <= 0) return false;
  window_ = window;
  std::string error;
  context_ = host::CreateGlContext(native, error);
  if (!context_) return ReportNoContext(error);
  if (host::GlVersion() < host::GlVersionNeeded()) {
    return ReportNoContext("this driver offers OpenGL " + VersionText(host::GlVersion()));
  }
  const std::string renderer = host::RendererName();
  // software_ goes on to decide the sample count, the size that follows the window, the detail
  // scale and whether pictures go through memory.
  software_ = IsSoftwareRenderer(renderer) && !settings.softwareAsHardware;
  // SizeFor reads both settings_ and deviceSize_, so they are set before MakeBuffers below.
  settings_ = settings;
  deviceSize_ = deviceSize;
  // samples_ must be known before MakeBuffers, whose storage uses it.
  if (!ChooseSamples(settings.samples)) return false;
  if (settings.followWindow && software_) ExplainSoftwareSize(renderer);
  // deviceSize_ equals deviceSize here, so a fixed size in the settings is taken as it stands.
  return MakeBuffers(SizeFor(deviceSize));
}

bool GlBackBuffer::ChooseSamples(int asked) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // kSamplesRefused marks an ask that cannot be met under the driver's GL_MAX_SAMPLES.
  samples_ = SamplesFor(asked, software_, static_cast<int>(most));
  if (samples_ != kSamplesRefused) return true;
  ExplainFailure("this OpenGL offers multisampling up to " + std::to_string(most) +
                 " samples, not " + std::to_string(asked));
  return false;
}

// The real size for the device's: what the settings ask for, or what the window holds.
PixelSize GlBackBuffer::SizeFor(PixelSize deviceSize) const {
  if (settings_.followWindow) return FollowingSize(deviceSize, DrawableSize(), software_);
  // No size in the settings: one real pixel per device pixel.
  if (settings_.width <= 0 || settings_.height <= 0) return deviceSize;
  if (deviceSize == deviceSize_) return {settings_.width, settings_.height};
  // A reset to another size keeps the scale the settings gave the first one.
  const PixelScale scale = Scale();
  // Scale is still old device to old real here: 640 x 480 drawn at 1280 x 960, reset to 800 x 600,
  // gives 1600 x 1200.
  return {static_cast<int>(std::lround(deviceSize.width * scale.x)),
          static_cast<int>(std::lround(deviceSize.height * scale.y))};
}

PixelScale GlBackBuffer::DetailScale() const {
  const host::Size desktop = host::DesktopSize(win32::NativeWindowOf(window_));
  return DetailScaleFor(Scale(), deviceSize_, {desktop.width, desktop.height},
                        settings_.followWindow, software_);
}

PixelSize GlBackBuffer::DrawableSize() const {
  const host::Size drawable = host::DrawableSize(win32::NativeWindowOf(window_));
  return {drawable.width, drawable.height};
}

bool GlBackBuffer::MakeBuffers(PixelSize real) {
  real_ = real;
  // A new depth renderbuffer holds nothing known, so the first depth clear after this is a full
  // one.
  depthKnown_ = false;
  depthSlice_ = 0;
  Buffers& b = buffers_;
  const auto storage = [&](unsigned& name, GLenum format) {
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    // A sample count of 0 gives single-sampled storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, format, real.width, real.height);
  };
  storage(b.color, GL_RGB8);
  storage(b.depth, GL_DEPTH_COMPONENT24);
  glGenFramebuffers(1, &b.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A multisampled picture cannot be shown or read directly, so a single-sampled colour buffer is
  // made to resolve it into.
  if (samples_ > 0) {
    glGenRenderbuffers(1, &b.resolveColor);
    glBindRenderbuffer(GL_RENDERBUFFER, b.resolveColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, real.width, real.height);
    glGenFramebuffers(1, &b.resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, b.resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              b.resolveColor);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The draw framebuffer is left bound so drawing goes on into it.
    glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
  }
  glViewport(0, 0, real.width, real.height);
  if (!complete) {
    ExplainFailure("OpenGL cannot make a " + std::to_string(real.width) + " x " +
                   std::to_string(real.height) + " back buffer");
  }
  // On failure the buffers made so far stay in buffers_; callers delete them.
  return complete;
}

void GlBackBuffer::DeleteBuffers() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Buffers& b = buffers_;
  for (unsigned* framebuffer : {&b.framebuffer, &b.resolveFramebuffer}) {
    // Names still 0 were never made, as the resolve buffers without multisampling, and are
    // skipped.
    if (*framebuffer) glDeleteFramebuffers(1, framebuffer);
  }
  for (unsigned* renderbuffer : {&b.color, &b.depth, &b.resolveColor}) {
    if (*renderbuffer) glDeleteRenderbuffers(1, renderbuffer);
  }
  // Zeroed names make a second call harmless.
  b = Buffers{};
}

bool GlBackBuffer::Resize(PixelSize deviceSize) {
  if (deviceSize.width <= 0 || deviceSize.height <= 0) return false;
  MakeCurrent();
  // SizeFor must run before deviceSize_ changes, since it compares with the old size and scales by
  // the old ratio.
  const PixelSize real = SizeFor(deviceSize);
  deviceSize_ = deviceSize;
  DeleteBuffers();
  return MakeBuffers(real);
}

GlBackBuffer::~GlBackBuffer() {
  // Without a context Init stopped before making anything else.
  if (!context_) return;
  MakeCurrent();
  if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
  // The readback's buffers and the fence belong to the context, so they go before it.
  readback_.Release();
  DeleteBuffers();
  host::DeleteGlContext(context_);
}

void GlBackBuffer::BindForDrawing() {
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, buffers_.framebuffer);
  glViewport(0, 0, real_.width, real_.height);
}

void GlBackBuffer::MakeCurrent() {
  // Switching contexts only when another one is current avoids a call per draw.
  if (host::CurrentGlContext() != context_) {
    host::MakeCurrent(win32::NativeWindowOf(window_), context_);
  }
}

void GlBackBuffer::SetFullScreen(bool fullScreen) {
  host::Window* native = win32::NativeWindowOf(window_);
  if (native) host::SetFullScreen(native, fullScreen);
}

void GlBackBuffer::SetSwapInterval(bool waitForRetrace) {
  MakeCurrent();
  host::SetSwapInterval(waitForRetrace);
}

void GlBackBuffer::Clear(bool target, std::uint32_t color, bool depth, float z) {
  // Time in this scope counts as the rasteriser's.
  const RasteriserTimeScope timed;
  MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, buffers_.framebuffer);
  // A scissor left on by a draw would limit the clear.
  glDisable(GL_SCISSOR_TEST);
  if (target) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Bits 16 to 23 are red, 8 to 15 green, 0 to 7 blue; alpha is dropped, as the buffer has none.
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (depth) ClearDepth(std::clamp(z, 0.0f, 1.0f));
}

void GlBackBuffer::ClearDepth(float z) {
  const bool sameValue = depthKnown_ && z == depthClearedTo_;
  // Depth already holds z everywhere: nothing to do.
  if (sameValue && !sliceWritten_) return;  // nothing written since
  // Nothing drawn in the last slice stays nearer than far, so a clear to 1 can just start the next
  // slice; slice 0 becomes slice 1, and so on until kDepthSlices run out.
  if (sameValue && z == 1.0f && depthSlice_ + 1 < kDepthSlices) {
    ++depthSlice_;
    sliceWritten_ = false;
    return;
  }
  ClearDepthBuffer(z);
}

void GlBackBuffer::ClearDepthBuffer(float z) {
  // Outside written_ the buffer still holds z from the last real clear, so only the written
  // rectangle needs clearing.
  const bool onlyWritten = depthKnown_ && z == depthClearedTo_;
  const int* w = written_;
  glDepthMask(GL_TRUE);
  // Back to slice 0 first, so the cleared value is that slice's: z of 1 stores base plus width,
  // which is 1.
  depthSlice_ = 0;
  const DepthSlice slice = CurrentDepthSlice();
  glClearDepth(slice.base + slice.width * z);
  if (onlyWritten) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(w[0], w[1], w[2] - w[0], w[3] - w[1]);  // rows from the top are OpenGL's y
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  // Clear found the scissor off and leaves it off.
  glDisable(GL_SCISSOR_TEST);
  depthKnown_ = true;
  depthClearedTo_ = z;
  // written_ gathers rectangles across all slices and is emptied only by a real clear.
  written_[0] = written_[1] = written_[2] = written_[3] = 0;
  sliceWritten_ = false;
}

DepthSlice GlBackBuffer::CurrentDepthSlice() const {
  constexpr float kWidth = 1.0f / kDepthSlices;
  // True while the buffer was last cleared to the far plane and nothing has been written in this
  // slice yet.
  const bool onlyFarther = depthKnown_ && depthClearedTo_ == 1.0f && !sliceWritten_;
  // Slice k spans 1 - (k + 1) times width up to 1 - k times width, so each later slice lies nearer
  // than every earlier one.
  return {1.0f - static_cast<float>(depthSlice_ + 1) * kWidth, kWidth, onlyFarther};
}

void GlBackBuffer::MarkDepthWritten(int left, int top, int right, int bottom) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, real_.width);
  bottom = std::min(bottom, real_.height);
  // A rectangle wholly outside the buffer marks nothing, not even sliceWritten_.
  if (right <= left || bottom <= top) return;
  sliceWritten_ = true;
  int* w = written_;
  // An empty rectangle is replaced rather than joined, or its zeros would stretch the union to the
  // corner.
  if (w[2] <= w[0] || w[3] <= w[1]) {
    w[0] = left;
    w[1] = top;
    w[2] = right;
    w[3] = bottom;
    return;
  }
  // Bounding box: (10, 10, 20, 20) joined with (30, 5, 40, 15) gives (10, 5, 40, 20).
  w[0] = std::min(w[0], left);
  w[1] = std::min(w[1], top);
  w[2] = std::max(w[2], right);
  w[3] = std::max(w[3], bottom);
}

void GlBackBuffer::PresentToWindow() {
  const RasteriserTimeScope timed;
  host::Window* native = win32::NativeWindowOf(window_);
  if (!native) return;
  MakeCurrent();
  const PixelSize drawable = DrawableSize();
  // A minimised window has no pixels to present to.
  if (drawable.width <= 0 || drawable.height <= 0) return;
  const host::Box box = CentredFit(real_, drawable);
  const unsigned picture = Resolve();
  // When showing through memory is unavailable or fails, the blit and swap below show the picture
  // instead.
  if (!(software_ && ShowThroughMemory(native, picture, drawable))) {
    DrawIntoWindow(picture, box, drawable);
    host::SwapWindow(native);
    LimitFramesInFlight();
  }
  // The new size applies from the next frame, after this one is shown.
  if (settings_.followWindow) FollowWindow();
  // Presenting changes the bound framebuffers and viewport; drawing needs its own again.
  BindForDrawing();
}

// A software rasteriser fills a full-screen window at a few nanoseconds a pixel, more than the
// whole frame costs at 640 x 480: the finished picture is read back instead and scaled into the
// window by the CPU, a frame later, while the rasteriser draws the next.
bool GlBackBuffer::ShowThroughMemory(host::Window* native, unsigned picture,
                                     PixelSize drawable) {
  // Without a way to show pixels the caller blits instead.
  if (!host::CanShowPixels(native)) return false;
  return readback_.Exchange(picture, real_, [&](const std::uint32_t* pixels, PixelSize size) {
    // The readback's size is that of the frame read a frame ago, which may differ from real_ after
    // a resize.
    return host::ShowPixels(native, pixels, size.width, size.height, CentredFit(size, drawable));
  });
}

void GlBackBuffer::DrawIntoWindow(unsigned picture, const host::Box& box, PixelSize drawable) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, drawable.width, drawable.height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // The whole window goes black first, which leaves the bars around the box.
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
  // Nearest when the picture is not scaled, linear when it is.
  const bool sameSize = box.width == real_.width && box.height == real_.height;
  // OpenGL's rows count from the bottom, and the stored picture's top row is OpenGL's bottom
  // one: the window gets it turned upright.
  const int bottom = drawable.height - box.top - box.height;
  glBlitFramebuffer(0, 0, real_.width, real_.height, box.left, bottom + box.height,
                    box.left + box.width, bottom, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
}

void GlBackBuffer::FollowWindow() {
  const PixelSize wanted = SizeFor(deviceSize_);
  // Same size: the buffers stay.
  if (wanted == real_) return;
  DeleteBuffers();
  if (!MakeBuffers(wanted)) {
    // Too large for this OpenGL: the device's own size always fits.
    DeleteBuffers();
    // The result goes unchecked, as the device's size is taken to fit.
    MakeBuffers(deviceSize_);
  }
}

unsigned GlBackBuffer::Resolve() {
  // Without multisampling the draw framebuffer already holds the picture.
  if (samples_ == 0) return buffers_.framebuffer;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, buffers_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, buffers_.resolveFramebuffer);
  // A blit obeys the scissor test, which would cut the resolve short.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, real_.width, real_.height, 0, 0, real_.width, real_.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  return buffers_.resolveFramebuffer;
}

// A software rasteriser queues several frames' worth of binned triangles, tens of megabytes
// each in busy scenes. Waiting for the frame before this one keeps one frame drawing while the
// next is prepared, which is all the overlap two cores can use.
void GlBackBuffer::LimitFramesInFlight() {
  // With waits off no fence is ever made, so none is deleted later.
  if (!kGlClientWaits) return;
  if (previousFrame_) {
    // Blocks until the previous frame is finished, flushing so the wait can end.
    glClientWaitSync(static_cast<GLsync>(previousFrame_), GL_SYNC_FLUSH_COMMANDS_BIT,
                     GL_TIMEOUT_IGNORED);
    glDeleteSync(static_cast<GLsync>(previousFrame_));
  }
  previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlBackBuffer::ReadPixels(std::vector<std::uint8_t>& rgb) {
  const RasteriserTimeScope timed;
  MakeCurrent();
  // Three bytes a pixel: 640 x 480 needs 921600.
  rgb.resize(static_cast<std::size_t>(real_.width) * 3 * static_cast<std::size_t>(real_.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, Resolve());
  // Alignment 1 keeps rows packed; 3 times a width is often no multiple of 4.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // OpenGL's first row is the picture's top one (see the header).
  glReadPixels(0, 0, real_.width, real_.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // Resolve changed the bindings; the back buffer is bound again for draws.
  glBindFramebuffer(GL_FRAMEBUFFER, buffers_.framebuffer);
}

}  // namespace compat::d3d8
