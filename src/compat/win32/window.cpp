// Window classes, windows and their properties, over SDL windows.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "compat/run_config.h"
#include "compat/win32/win32_testing.h"
#include "compat/win32/window_internal.h"

namespace compat::win32 {
namespace {

struct WindowClass {
  std::string name;
  WNDPROC procedure = nullptr;
};

std::deque<WindowClass>& Classes() {
  static std::deque<WindowClass> classes;
  return classes;
}

std::deque<HWND>& Windows() {
  static std::deque<HWND> windows;
  return windows;
}

bool& WindowCreationFails() {
  static bool fails = false;
  return fails;
}

const WindowClass* FindClass(const char* name) {
  for (const WindowClass& windowClass : Classes()) {
    if (windowClass.name == name) return &windowClass;
  }
  return nullptr;
}

bool Live(HWND window) {
  const auto& windows = Windows();
  return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Direct3D's default adapter.
constexpr int kDisplay = 0;

Uint32 SdlWindowFlags(DWORD style, DWORD exStyle) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Config().windowed) return flags | SDL_WINDOW_RESIZABLE;
  if (style & WS_POPUP) flags |= SDL_WINDOW_BORDERLESS;
  if (exStyle & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  return flags;
}

// Where the SDL window goes. A full-screen popup covers the screen, as it does once Direct3D
// switches the display to its size; made at the desktop's size from the start, it covers it
// even on an X server without a window manager, which ignores requests for full screen.
SDL_Rect Placement(DWORD style, const SDL_Rect& asked) {
  if (Config().windowed) {
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
            asked.w, asked.h};
  }
  SDL_Rect desktop{};
  if (!(style & WS_POPUP) || SDL_GetDisplayBounds(kDisplay, &desktop) != 0) return asked;
  return desktop;
}

// SDL's video drivers that draw nowhere.
constexpr std::string_view kInvisibleDrivers[] = {"offscreen", "dummy"};

bool& NoDisplay() {
  static bool none = false;
  return none;
}

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// SDL falls back to a driver that draws nowhere when no display answers; unless that was asked
// for, the show would play to nobody for minutes.
bool FellBackToNoDisplay() {
  if (Config().offscreen || IsSet("SDL_VIDEODRIVER")) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::find(std::begin(kInvisibleDrivers), std::end(kInvisibleDrivers),
                             driver) != std::end(kInvisibleDrivers);
}

std::string NoDisplayCause() {
  if (IsSet("DISPLAY")) {
    return std::string("cannot open display \"") + std::getenv("DISPLAY") + "\"";
  }
  if (IsSet("WAYLAND_DISPLAY")) {
    return std::string("cannot connect to Wayland display \"") + std::getenv("WAYLAND_DISPLAY") +
           "\"";
  }
  return "DISPLAY is not set";
}

// Once: Direct3D and the window both ask for video, and the user needs telling only once.
void ReportNoDisplay() {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr,
               "morvane: no display to show the show on (%s). Without one: --capture FILE.mp4, "
               "--frames DIR, or SDL_VIDEODRIVER=offscreen for an invisible run.\n",
               NoDisplayCause().c_str());
  std::fflush(stderr);
}

}  // namespace

bool AcquireVideo() {
  if (Config().offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  NoDisplay() = FellBackToNoDisplay();
  if (!NoDisplay()) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ReportNoDisplay();
  return false;
}

bool DisplayMissing() { return NoDisplay(); }

void ReleaseVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

SDL_Window* SdlWindowOf(HWND window) { return Live(window) ? window->sdlWindow : nullptr; }

bool IsMinimised(HWND window) { return Live(window) && window->minimised; }

const std::deque<HWND>& LiveWindows() { return Windows(); }

HWND FindWindowBySdlId(unsigned sdlWindowId) {
  for (HWND window : Windows()) {
    if (window->sdlWindowId == sdlWindowId) return window;
  }
  return nullptr;
}

}  // namespace compat::win32

using compat::win32::Classes;
using compat::win32::FindClass;
using compat::win32::Live;
using compat::win32::Windows;

HMODULE GetModuleHandleA(LPCSTR) {
  // One module: any stable non-null value stands for it.
  static char module;
  return reinterpret_cast<HMODULE>(&module);
}

HGDIOBJ GetStockObject(int object) {
  static char stockObjects[8];
  return (object >= 0 && object < 8) ? &stockObjects[object] : nullptr;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  if (FindClass(windowClass->lpszClassName)) return 0;  // already registered
  Classes().push_back({windowClass->lpszClassName, windowClass->lpfnWndProc});
  return static_cast<ATOM>(Classes().size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  if (!className) return FALSE;
  auto& classes = Classes();
  const auto found = std::find_if(classes.begin(), classes.end(),
                                  [&](const auto& c) { return c.name == className; });
  if (found == classes.end()) return FALSE;
  for (HWND window : Windows()) {
    if (window->className == className) return FALSE;  // still in use
  }
  classes.erase(found);
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) {
  // A popup window has no frame, so its outer rectangle is its client rectangle.
  return rect ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND, HMENU, HINSTANCE, LPVOID) {
  const auto* windowClass = className ? FindClass(className) : nullptr;
  if (!windowClass || width <= 0 || height <= 0) return nullptr;
  if (compat::win32::WindowCreationFails()) return nullptr;
  if (!compat::win32::AcquireVideo()) return nullptr;

  const SDL_Rect place = compat::win32::Placement(style, {x, y, width, height});
  SDL_Window* sdlWindow =
      SDL_CreateWindow(windowName ? windowName : "", place.x, place.y, place.w, place.h,
                       compat::win32::SdlWindowFlags(style, exStyle));
  if (!sdlWindow) {
    // Every window is made for OpenGL: a video driver without it (SDL's dummy) fails here.
    std::fprintf(stderr, "morvane: no OpenGL 3.3 core context: the window could not be made (%s)\n",
                 SDL_GetError());
    compat::win32::ReleaseVideo();
    return nullptr;
  }
  HWND window = new HWND__;
  window->sdlWindow = sdlWindow;
  window->sdlWindowId = SDL_GetWindowID(sdlWindow);
  window->className = className;
  window->procedure = windowClass->procedure;
  Windows().push_back(window);
  SendMessageA(window, WM_CREATE, 0, 0);
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (!Live(window)) return FALSE;
  SendMessageA(window, WM_DESTROY, 0, 0);
  auto& windows = Windows();
  windows.erase(std::find(windows.begin(), windows.end(), window));
  SDL_DestroyWindow(window->sdlWindow);
  delete window;
  compat::win32::ReleaseVideo();
  return TRUE;
}

BOOL IsWindow(HWND window) { return Live(window) ? TRUE : FALSE; }

BOOL ShowWindow(HWND window, int command) {
  if (!Live(window)) return FALSE;
  const bool wasVisible = !(SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_HIDDEN);
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(window->sdlWindow);
      break;
    case SW_MINIMIZE:
      // Some video drivers (off-screen) never report it, so the state is kept here too.
      SDL_MinimizeWindow(window->sdlWindow);
      window->minimised = true;
      break;
    case SW_RESTORE:
      SDL_RestoreWindow(window->sdlWindow);
      window->minimised = false;
      break;
    default:
      SDL_ShowWindow(window->sdlWindow);
      break;
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  if (!Live(window) || width <= 0 || height <= 0) return FALSE;
  SDL_SetWindowPosition(window->sdlWindow, x, y);
  SDL_SetWindowSize(window->sdlWindow, width, height);
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!Live(window)) return FALSE;
  SDL_SetWindowTitle(window->sdlWindow, text ? text : "");
  return TRUE;
}

int GetWindowTextA(HWND window, LPSTR text, int maxCount) {
  if (!Live(window) || !text || maxCount <= 0) return 0;
  const char* title = SDL_GetWindowTitle(window->sdlWindow);
  const int length = std::min(static_cast<int>(std::strlen(title)), maxCount - 1);
  std::memcpy(text, title, static_cast<std::size_t>(length));
  text[length] = '\0';
  return length;
}

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
  if (!Live(window) || !name) return FALSE;
  window->properties[name] = data;
  return TRUE;
}

HANDLE GetPropA(HWND window, LPCSTR name) {
  if (!Live(window) || !name) return nullptr;
  const auto found = window->properties.find(name);
  return found == window->properties.end() ? nullptr : found->second;
}

HANDLE RemovePropA(HWND window, LPCSTR name) {
  if (!Live(window) || !name) return nullptr;
  const auto found = window->properties.find(name);
  if (found == window->properties.end()) return nullptr;
  HANDLE data = found->second;
  window->properties.erase(found);
  return data;
}

namespace compat::win32_testing {

int LiveWindowCount() { return static_cast<int>(win32::Windows().size()); }

void SetWindowCreationFails(bool fails) { win32::WindowCreationFails() = fails; }

}  // namespace compat::win32_testing
