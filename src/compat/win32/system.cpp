// Cursor, message boxes and the multimedia timer.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "compat/clock.h"
#include "compat/run_config.h"
#include "compat/win32/win32.h"
#include "compat/win32/window_internal.h"

namespace {

bool DisplayAvailable() {
  if (compat::win32::DisplayMissing()) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
    return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
  // The show only ever hides the cursor; no cursor handle is ever made.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
  return nullptr;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  const char* body = text ? text : "";
  const std::size_t length = std::strlen(body);
  std::fprintf(stderr, "%s\n%s%s", caption ? caption : "Error", body,
               (length > 0 && body[length - 1] == '\n') ? "" : "\n");
  std::fflush(stderr);
  if (compat::Config().onScreenMessages && DisplayAvailable()) {
    const Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption ? caption : "", body, nullptr);
  }
  return 1;  // IDOK
}

DWORD timeGetTime() { return compat::ClockMilliseconds(); }
