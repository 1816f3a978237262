#include "compat/host/desktop/window_pixels.h"

#include <pixman.h>

#include <iterator>

namespace compat::host {
namespace {

// The surface SDL gives an X window of 24 or 32 bits: 0xXXRRGGBB, as the pictures are.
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

// The picture's pixels, mapped onto the box: every box pixel's centre samples the picture
// between its four nearest pixel centres, clamped at the edges, as OpenGL's linear filter does.
pixman_image_t* PictureImage(const std::uint32_t* pixels, int width, int height, const Box& box) {
  pixman_image_t* image = pixman_image_create_bits(
      PIXMAN_x8r8g8b8, width, height, const_cast<std::uint32_t*>(pixels),
      width * static_cast<int>(sizeof(std::uint32_t)));
  if (!image) return nullptr;
  if (box.width != width || box.height != height) {
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(width) / box.width),
                                pixman_double_to_fixed(double(height) / box.height));
    pixman_image_set_transform(image, &scale);
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
  }
  return image;
}

}  // namespace

WindowPixels::~WindowPixels() {
  if (watching_) SDL_DelEventWatch(&WindowPixels::WatchEvent, this);
  ReleaseTarget();
}

// An exposed window may have lost what was shown outside the box; the box is sent every frame.
int WindowPixels::WatchEvent(void* self, SDL_Event* event) {
  auto* pixels = static_cast<WindowPixels*>(self);
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == pixels->windowId_ &&
      event->window.event == SDL_WINDOWEVENT_EXPOSED) {
    pixels->barsStale_ = true;
  }
  return 0;
}

void WindowPixels::ReleaseTarget() {
  if (target_) pixman_image_unref(target_);
  target_ = nullptr;
}

// SDL makes a new surface after the window changes size, and frees the old one.
bool WindowPixels::TakeSurface(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !SameLayoutAsPictures(surface)) return false;
  if (surface == surface_ && surface->pixels == surfacePixels_ && target_) return true;
  ReleaseTarget();
  target_ = pixman_image_create_bits(PIXMAN_x8r8g8b8, surface->w, surface->h,
                                     static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
  surface_ = surface;
  surfacePixels_ = surface->pixels;
  barsStale_ = true;
  return target_ != nullptr;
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

bool WindowPixels::Show(SDL_Window* window, const std::uint32_t* pixels, int width, int height,
                        const Box& box) {
  if (!watching_) {
    windowId_ = SDL_GetWindowID(window);
    SDL_AddEventWatch(&WindowPixels::WatchEvent, this);
    watching_ = true;
  }
  if (!TakeSurface(window) || !Fits(box, surface_)) return false;
  pixman_image_t* picture = PictureImage(pixels, width, height, box);
  if (!picture) return false;
  pixman_image_composite32(PIXMAN_OP_SRC, picture, nullptr, target_, 0, 0, 0, 0, box.left,
                           box.top, box.width, box.height);
  pixman_image_unref(picture);
  const bool whole = barsStale_ || !(box == lastBox_);
  if (whole) PaintBars(box);
  barsStale_ = false;
  lastBox_ = box;
  if (whole) return SDL_UpdateWindowSurface(window) == 0;
  const SDL_Rect shown{box.left, box.top, box.width, box.height};
  return SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
}

}  // namespace compat::host
