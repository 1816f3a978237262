// Pictures put into an SDL window by the CPU: the window's own surface (shared
// memory on X), scaled into the picture's box in two bands at once, and the
// bars painted only when they may have been lost (a new surface, an exposed
// window), so that a frame sends the box alone.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "compat/host/host.h"
#include "compat/host/picture_scaler.h"

namespace compat::host {

class WindowPixels {
 public:
  WindowPixels() = default;
  ~WindowPixels();
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  // See ShowPixels (host.h).
  bool Show(SDL_Window* window, const std::uint32_t* pixels, int width, int height, const Box& box);

 private:
  static int WatchEvent(void* self, SDL_Event* event);
  bool TakeSurface(SDL_Window* window);
  void PaintBars(const Box& box);
  void Scale(const PixelRows& from, const PixelTarget& to);

  SDL_Surface* surface_ = nullptr;  // the window's; SDL frees it and makes another on a resize
  void* surfacePixels_ = nullptr;
  PictureScaler scaler_;
  Uint32 windowId_ = 0;
  bool watching_ = false;
  bool barsStale_ = true;
  Box lastBox_;
};

}  // namespace compat::host
