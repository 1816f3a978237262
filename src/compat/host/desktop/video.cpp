// Windows and OpenGL contexts over SDL.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "compat/explained_failure.h"
#include "compat/host/desktop/sdl_window.h"
#include "compat/host/host.h"
#include "compat/run_config.h"

namespace compat::host {
namespace {

// Direct3D's default adapter.
constexpr int kDisplay = 0;
// What a context must offer: OpenGL 3.3 core.
constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;

// The one video driver whose windows take pictures from memory without OpenGL: X, by shared
// memory. Elsewhere SDL would put them through a renderer of its own, on our context's window.
constexpr std::string_view kPixelsDriver = "x11";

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
  if (CurrentRunConfig().offscreen || IsSet("SDL_VIDEODRIVER")) return false;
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
  ExplainFailure("no display to show the show on (" + NoDisplayCause() +
                 "). Without one: --capture FILE.mp4, --frames DIR, or SDL_VIDEODRIVER=offscreen "
                 "for an invisible run.");
}

// Without WAYLAND_DISPLAY and XDG_RUNTIME_DIR no Wayland compositor can be reached, and SDL's
// try would only leave libwayland's complaint on standard error: only X is tried then.
void SkipUnreachableWayland() {
  if (IsSet("SDL_VIDEODRIVER") || IsSet("WAYLAND_DISPLAY") || IsSet("XDG_RUNTIME_DIR")) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

Uint32 SdlWindowFlags(const WindowRequest& request) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (CurrentRunConfig().windowed) return flags | SDL_WINDOW_RESIZABLE;
  if (request.popup) flags |= SDL_WINDOW_BORDERLESS;
  if (request.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  return flags;
}

// Where the SDL window goes. A full-screen popup covers the screen, as it does once Direct3D
// switches the display to its size; made at the desktop's size from the start, it covers it
// even on an X server without a window manager, which ignores requests for full screen.
SDL_Rect Placement(const WindowRequest& request) {
  const SDL_Rect asked{request.x, request.y, request.width, request.height};
  if (CurrentRunConfig().windowed) {
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
            asked.w, asked.h};
  }
  SDL_Rect desktop{};
  if (!request.popup || SDL_GetDisplayBounds(kDisplay, &desktop) != 0) return asked;
  return desktop;
}

// The attributes every window's context is made with.
void RequestGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only ever receives finished pictures; depth lives in the back buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

bool AcquireVideo() {
  // A window's surface is its own memory sent to the X server, never an OpenGL texture drawn
  // by a renderer: the window's OpenGL context is the back buffer's.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (CurrentRunConfig().offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SkipUnreachableWayland();
  }
  const bool driverAsked = CurrentRunConfig().offscreen || IsSet("SDL_VIDEODRIVER");
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!started && driverAsked) return false;
  // No driver started, or only one that draws nowhere: no display answered.
  NoDisplay() = !started || FellBackToNoDisplay();
  if (!NoDisplay()) {
    RequestGlAttributes();
    return true;
  }
  if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ReportNoDisplay();
  return false;
}

void ReleaseVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool DisplayMissing() { return NoDisplay(); }

Window* CreateWindow(const WindowRequest& request) {
  const SDL_Rect place = Placement(request);
  SDL_Window* sdl = SDL_CreateWindow(request.title ? request.title : "", place.x, place.y, place.w,
                                     place.h, SdlWindowFlags(request));
  if (!sdl) {
    // Every window is made for OpenGL: a video driver without it (SDL's dummy) fails here.
    ExplainFailure(std::string("no OpenGL 3.3 core context: the window could not be made (") +
                   SDL_GetError() + ")");
    return nullptr;
  }
  auto* window = new Window;
  window->sdl = sdl;
  return window;
}

void DestroyWindow(Window* window) {
  if (!window) return;
  window->pixels.Finish();
  SDL_DestroyWindow(window->sdl);
  delete window;
}

unsigned WindowId(const Window* window) { return window ? SDL_GetWindowID(window->sdl) : 0; }

bool IsVisible(const Window* window) {
  return window && !(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_HIDDEN);
}

void ShowWindow(Window* window, ShowCommand command) {
  switch (command) {
    case ShowCommand::Hide:
      SDL_HideWindow(window->sdl);
      break;
    case ShowCommand::Minimise:
      SDL_MinimizeWindow(window->sdl);
      break;
    case ShowCommand::Restore:
      SDL_RestoreWindow(window->sdl);
      break;
    case ShowCommand::Show:
      SDL_ShowWindow(window->sdl);
      break;
  }
}

void MoveWindow(Window* window, int x, int y, int width, int height) {
  SDL_SetWindowPosition(window->sdl, x, y);
  SDL_SetWindowSize(window->sdl, width, height);
}

void SetTitle(Window* window, const char* title) { SDL_SetWindowTitle(window->sdl, title); }

std::string Title(const Window* window) { return SDL_GetWindowTitle(window->sdl); }

void SetFullScreen(Window* window, bool fullScreen) {
  SDL_SetWindowFullscreen(window->sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

Size DrawableSize(const Window* window) {
  Size drawable;
  if (window) SDL_GL_GetDrawableSize(window->sdl, &drawable.width, &drawable.height);
  return drawable;
}

Size DesktopSize(const Window* window) {
  SDL_DisplayMode desktop{};
  if (!window || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window->sdl), &desktop) != 0) {
    return {};
  }
  return {desktop.w, desktop.h};
}

bool CanShowPixels(const Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return window && driver && driver == kPixelsDriver;
}

bool ShowPixels(Window* window, const std::uint32_t* pixels, int width, int height,
                const Box& box) {
  return window && window->pixels.Show(window->sdl, pixels, width, height, box);
}

void* CreateGlContext(Window* window, std::string& error) {
  SDL_GLContext context = window ? SDL_GL_CreateContext(window->sdl) : nullptr;
  if (!context) error = SDL_GetError();
  return context;
}

void DeleteGlContext(void* context) { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); }

void MakeCurrent(Window* window, void* context) {
  SDL_GL_MakeCurrent(window ? window->sdl : nullptr, static_cast<SDL_GLContext>(context));
}

void* CurrentGlContext() { return SDL_GL_GetCurrentContext(); }

void SwapWindow(Window* window) { SDL_GL_SwapWindow(window->sdl); }

void SetSwapInterval(bool waitForRetrace) { SDL_GL_SetSwapInterval(waitForRetrace ? 1 : 0); }

std::string RendererName() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer ? renderer : "";
}

int GlVersion() { return epoxy_gl_version(); }

int GlVersionNeeded() { return kGlMajor * 10 + kGlMinor; }

bool WithScratchContext(void (*ask)(void* user), void* user) {
  if (!AcquireVideo()) return false;
  bool asked = false;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window) {
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      ask(user);
      asked = true;
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  }
  ReleaseVideo();
  return asked;
}

}  // namespace compat::host
