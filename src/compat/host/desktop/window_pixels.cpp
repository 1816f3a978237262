#include "compat/host/desktop/window_pixels.h"

#include <future>
#include <iterator>

namespace compat::host {
namespace {

// Below this many output pixels one thread scales faster than two can be
// started.
constexpr int kBandedPixels = 1 << 20;

// The surface SDL gives an X window of 24 or 32 bits: 0xXXRRGGBB, as the
// pictures are.
bool SameLayoutAsPictures(const SDL_Surface* surface) {
  return surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00FF0000u &&
         surface->format->Gmask == 0x0000FF00u && surface->format->Bmask == 0x000000FFu;
}

bool Fits(const Box& box, const SDL_Surface* surface) {
  return box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 &&
         box.left + box.width <= surface->w && box.top + box.height <= surface->h;
}

bool operator==(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

}  // namespace

WindowPixels::~WindowPixels() {
  Finish();
  if (watching_) SDL_DelEventWatch(&WindowPixels::WatchEvent, this);
}

void WindowPixels::Finish() {
  if (!putting_.valid()) return;
  // A put that failed (the window resized meanwhile) left the window as it
  // was: the next one sends all of it.
  if (!putting_.get()) barsStale_ = true;
}

// An exposed window may have lost what was shown outside the box; the box is
// sent every frame.
int WindowPixels::WatchEvent(void* self, SDL_Event* event) {
  auto* pixels = static_cast<WindowPixels*>(self);
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == pixels->windowId_ &&
      event->window.event == SDL_WINDOWEVENT_EXPOSED) {
    pixels->barsStale_ = true;
  }
  return 0;
}

bool WindowPixels::TakeSurface(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !SameLayoutAsPictures(surface)) return false;
  if (surface != surface_ || surface->pixels != surfacePixels_) barsStale_ = true;
  surface_ = surface;
  surfacePixels_ = surface->pixels;
  return true;
}

void WindowPixels::PaintBars(const Box& box) {
  const SDL_Rect bars[] = {
      {0, 0, surface_->w, box.top},
      {0, box.top + box.height, surface_->w, surface_->h - box.top - box.height},
      {0, box.top, box.left, box.height},
      {box.left + box.width, box.top, surface_->w - box.left - box.width, box.height},
  };
  SDL_FillRects(surface_, bars, static_cast<int>(std::size(bars)), 0);
}

// A large box in two bands, one on a thread of its own: the picture reaches the
// window in about half the time on two cores.
void WindowPixels::Scale(const PixelRows& from, const PixelTarget& to) {
  scaler_.Prepare(from.width, from.height, to.width, to.height);
  if (to.width * to.height < kBandedPixels) {
    scaler_.ScaleRows(from, to, 0, to.height);
    return;
  }
  const int half = to.height / 2;
  auto lower =
      std::async(std::launch::async, [&] { scaler_.ScaleRows(from, to, half, to.height); });
  scaler_.ScaleRows(from, to, 0, half);
  lower.wait();
}

bool WindowPixels::Show(SDL_Window* window, const std::uint32_t* pixels, int width, int height,
                        const Box& box) {
  Finish();
  if (!watching_) {
    windowId_ = SDL_GetWindowID(window);
    SDL_AddEventWatch(&WindowPixels::WatchEvent, this);
    watching_ = true;
  }
  if (!TakeSurface(window) || !Fits(box, surface_)) return false;
  picture_.assign(pixels, pixels + static_cast<std::ptrdiff_t>(width) * height);
  pictureWidth_ = width;
  pictureHeight_ = height;
  const bool whole = barsStale_ || !(box == lastBox_);
  barsStale_ = false;
  lastBox_ = box;
  putting_ = std::async(std::launch::async, [=, this] { return Put(window, box, whole); });
  return true;
}

bool WindowPixels::Put(SDL_Window* window, const Box& box, bool whole) {
  const int stride = surface_->pitch / static_cast<int>(sizeof(std::uint32_t));
  auto* boxPixels = static_cast<std::uint32_t*>(surface_->pixels) + box.top * stride + box.left;
  Scale({picture_.data(), pictureWidth_, pictureHeight_, pictureWidth_},
        {boxPixels, box.width, box.height, stride});
  if (whole) {
    PaintBars(box);
    return SDL_UpdateWindowSurface(window) == 0;
  }
  const SDL_Rect shown{box.left, box.top, box.width, box.height};
  return SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
}

}  // namespace compat::host
