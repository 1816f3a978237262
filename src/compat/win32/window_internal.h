// What the other stand-ins need to know about a window: its SDL window and whether it is
// minimised (a minimised full-screen window loses its Direct3D device).
#pragma once

#include <deque>
#include <map>
#include <string>

#include "compat/win32/win32.h"

struct SDL_Window;

struct HWND__ {
  SDL_Window* sdlWindow = nullptr;
  unsigned sdlWindowId = 0;
  std::string className;
  WNDPROC procedure = nullptr;
  std::map<std::string, HANDLE> properties;
  std::deque<MSG> queue;
  bool minimised = false;
};

namespace compat::win32 {

// Video is started by whoever needs it first (Direct3D or a window) and stopped by the last.
// It is refused, with the reason on standard error, when SDL found no display and fell back
// unasked to a driver that draws nowhere.
bool AcquireVideo();
void ReleaseVideo();
bool DisplayMissing();  // the last try to start video found no display

SDL_Window* SdlWindowOf(HWND window);
bool IsMinimised(HWND window);

// Every live window, for events that are not addressed to one (a quit request).
const std::deque<HWND>& LiveWindows();
HWND FindWindowBySdlId(unsigned sdlWindowId);

}  // namespace compat::win32
