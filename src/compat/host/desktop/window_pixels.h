// Pictures put into an SDL window by the CPU: the window's own surface (shared memory on X),
// pixman's bilinear scaling into the picture's box, and the bars painted only when they may have
// been lost (a new surface, an exposed window), so that a frame sends the box and nothing else.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "compat/host/host.h"

using pixman_image_t = union pixman_image;

namespace compat::host {

class WindowPixels {
 public:
  WindowPixels() = default;
  ~WindowPixels();
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  // See ShowPixels (host.h).
  bool Show(SDL_Window* window, const std::uint32_t* pixels, int width, int height,
            const Box& box);

 private:
  static int WatchEvent(void* self, SDL_Event* event);
  bool TakeSurface(SDL_Window* window);
  void PaintBars(const Box& box);
  void ReleaseTarget();

  SDL_Surface* surface_ = nullptr;  // the window's; SDL frees it
  void* surfacePixels_ = nullptr;
  pixman_image_t* target_ = nullptr;  // over the surface's pixels
  Uint32 windowId_ = 0;
  bool watching_ = false;
  bool barsStale_ = true;
  Box lastBox_;
};

}  // namespace compat::host
