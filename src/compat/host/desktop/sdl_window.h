// The desktop's window: an SDL window, and what showing pictures on it by the CPU needs.
#pragma once

#include <SDL2/SDL.h>

#include "compat/host/desktop/window_pixels.h"
#include "compat/host/host.h"

struct compat::host::Window {
  SDL_Window* sdl = nullptr;
  WindowPixels pixels;
};
