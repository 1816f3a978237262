// Pictures put into an SDL window by the CPU: the window's own surface (shared
// memory on X), scaled into the picture's box in two bands at once, and the
// bars painted only when they may have been lost (a new surface, an exposed
// window), so that a frame sends the box alone.
//
// The scaling and the sending run on a thread of their own, while the caller
// goes on to the next frame: the X server's copy of a 4K window and the
// rasteriser's next frame then share the two cores instead of taking turns.
// Only that thread touches the surface until the put is finished; SDL frees a
// surface only when asked for a new one (Show) or when the window goes
// (Finish first). The X connection is shared with the event loop, which Xlib
// allows once XInitThreads has run (SDL calls it, and libX11 1.8 at load).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <future>
#include <vector>

#include "compat/host/host.h"
#include "compat/host/picture_scaler.h"

namespace compat::host {

class WindowPixels {
 public:
  WindowPixels() = default;
  ~WindowPixels();
  WindowPixels(const WindowPixels&) = delete;
  WindowPixels& operator=(const WindowPixels&) = delete;

  // See ShowPixels (host.h). The picture is copied; it reaches the window a
  // moment later.
  bool Show(SDL_Window* window, const std::uint32_t* pixels, int width, int height, const Box& box);
  // Waits until the last picture has been sent: before the window is destroyed.
  void Finish();

 private:
  static int WatchEvent(void* self, SDL_Event* event);
  bool TakeSurface(SDL_Window* window);
  void PaintBars(const Box& box);
  void Scale(const PixelRows& from, const PixelTarget& to);
  bool Put(SDL_Window* window, const Box& box, bool whole);

  SDL_Surface* surface_ = nullptr;  // the window's; SDL frees it and makes another on a resize
  void* surfacePixels_ = nullptr;
  PictureScaler scaler_;
  Uint32 windowId_ = 0;
  bool watching_ = false;
  bool barsStale_ = true;
  Box lastBox_;
  std::vector<std::uint32_t> picture_;  // the copy being put; the caller's may go at once
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  std::future<bool> putting_;
};

}  // namespace compat::host
