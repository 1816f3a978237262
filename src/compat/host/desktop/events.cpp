// Events, the cursor and message boxes over SDL.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string_view>

#include "compat/host/host.h"
#include "compat/host/key_codes.h"

namespace compat::host {
namespace {

// Only Escape, Return, Space, letters and digits map; any other key gives 0, which FromSdl treats
// as no event. Letters come out in upper case, so SDLK_c gives 'A' + 2, that is 'C'. SDL's digit
// keycodes are already the characters '0' to '9', so they pass through unchanged.
unsigned VirtualKey(SDL_Keycode key) {
  if (key == SDLK_ESCAPE) return VK_ESCAPE;
  if (key == SDLK_RETURN) return VK_RETURN;
  if (key == SDLK_SPACE) return VK_SPACE;
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<unsigned>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<unsigned>(key);
  return 0;
}

// Reverses VirtualKey for the keys it maps. Any other value, digits included, is passed through
// unchanged as an SDL keycode.
SDL_Keycode Keycode(unsigned virtualKey) {
  if (virtualKey == VK_ESCAPE) return SDLK_ESCAPE;
  if (virtualKey == VK_RETURN) return SDLK_RETURN;
  if (virtualKey == VK_SPACE) return SDLK_SPACE;
  if (virtualKey >= 'A' && virtualKey <= 'Z') return SDLK_a + static_cast<int>(virtualKey - 'A');
  return static_cast<SDL_Keycode>(virtualKey);
}

// Only close, minimise, restore and maximise are kept, and maximising is reported as Restored.
// Other window events return false even though windowId has already been filled in.
bool FromWindowEvent(const SDL_WindowEvent& sdl, Event& event) {
  event.windowId = sdl.windowID;
  switch (sdl.event) {
    case SDL_WINDOWEVENT_CLOSE:
      event.type = EventType::Close;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      event.type = EventType::Minimised;
      return true;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      event.type = EventType::Restored;
      return true;
    default:
      return false;
  }
}

// False for the events the stand-ins have no use for.
bool FromSdl(const SDL_Event& sdl, Event& event) {
  // Cleared first, so fields from an earlier event never carry into one that sets fewer of them.
  event = Event{};
  switch (sdl.type) {
    case SDL_QUIT:  // Ctrl+C or the session ending
      event.type = EventType::Quit;
      return true;
    case SDL_WINDOWEVENT:
      return FromWindowEvent(sdl.window, event);
    case SDL_KEYDOWN:
      event.type = EventType::KeyDown;
      event.windowId = sdl.key.windowID;
      event.virtualKey = VirtualKey(sdl.key.keysym.sym);
      // Keys that VirtualKey cannot map are dropped.
      return event.virtualKey != 0;
    case SDL_MOUSEMOTION:
      event.type = EventType::MouseMoved;
      event.windowId = sdl.motion.windowID;
      return true;
    default:
      return false;
  }
}

// Rebuilds an SDL event from an Event, filling only the fields FromSdl reads. For the kinds and
// keys FromSdl maps, a pushed event therefore comes back out of PollEvent as the same Event.
SDL_Event ToSdl(const Event& event) {
  SDL_Event sdl{};
  switch (event.type) {
    case EventType::Quit:
      sdl.type = SDL_QUIT;
      break;
    case EventType::Close:
    case EventType::Minimised:
    case EventType::Restored:
      sdl.type = SDL_WINDOWEVENT;
      sdl.window.windowID = event.windowId;
      sdl.window.event = event.type == EventType::Close       ? SDL_WINDOWEVENT_CLOSE
                         : event.type == EventType::Minimised ? SDL_WINDOWEVENT_MINIMIZED
                                                              : SDL_WINDOWEVENT_RESTORED;
      break;
    case EventType::KeyDown:
      sdl.type = SDL_KEYDOWN;
      sdl.key.windowID = event.windowId;
      sdl.key.state = SDL_PRESSED;
      sdl.key.keysym.sym = Keycode(event.virtualKey);
      break;
    case EventType::MouseMoved:
      sdl.type = SDL_MOUSEMOTION;
      sdl.motion.windowID = event.windowId;
      break;
  }
  return sdl;
}

// A box needs a real screen. There is none when the display is reported missing, when SDL is told
// to draw offscreen or into nothing, or when neither DISPLAY nor WAYLAND_DISPLAY has a non-empty
// value.
bool ScreenForMessages() {
  if (DisplayMissing()) return false;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
    return false;
  }
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

// Drains SDL's queue until one event converts, discarding those that do not. Returns false at once
// while video is not running, and also when the queue runs empty.
bool PollEvent(Event& event) {
  if (!VideoRunning()) return false;
  SDL_Event sdl;
  while (SDL_PollEvent(&sdl)) {
    if (FromSdl(sdl, event)) return true;
  }
  return false;
}

// Only waits: with a null event pointer, the event stays in SDL's queue for PollEvent to take.
void WaitForEvent(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void PushEvent(const Event& event) {
  SDL_Event sdl = ToSdl(event);
  SDL_PushEvent(&sdl);
}

// Ignored while video is not running.
void ShowCursor(bool shown) {
  if (VideoRunning()) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// Without a screen the message is dropped without a trace. The box is given no parent window.
void ShowMessage(bool error, const char* caption, const char* text) {
  if (!ScreenForMessages()) return;
  SDL_ShowSimpleMessageBox(error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION, caption, text,
                           nullptr);
}

}  // namespace compat::host
