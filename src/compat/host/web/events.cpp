// The page's keys and mouse as events, the cursor over the canvas, and message boxes as the
// page's own error box.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <deque>

#include "compat/host/host.h"
#include "compat/host/key_codes.h"
#include "compat/host/web/canvas.h"

namespace compat::host {
namespace {

std::deque<Event>& Queue() {
  static std::deque<Event> queue;
  return queue;
}

unsigned VirtualKey(const char* key) {
  if (std::strcmp(key, "Escape") == 0) return VK_ESCAPE;
  if (std::strcmp(key, "Enter") == 0) return VK_RETURN;
  if (std::strcmp(key, " ") == 0) return VK_SPACE;
  if (std::strlen(key) != 1) return 0;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return static_cast<unsigned>('A' + (c - 'a'));
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<unsigned>(c);
  return 0;
}

// The browser keeps every key's own meaning too (F for full screen is the page's).
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* key, void*) {
  if (key->repeat) return EM_FALSE;
  if (const unsigned virtualKey = VirtualKey(key->key)) {
    Queue().push_back({EventType::KeyDown, kCanvasWindowId, virtualKey});
  }
  return EM_FALSE;
}

EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent*, void*) {
  Queue().push_back({EventType::MouseMoved, kCanvasWindowId, 0});
  return EM_FALSE;
}

void Listen() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);
  emscripten_set_mousemove_callback(kCanvasSelector, nullptr, EM_FALSE, OnMouseMove);
}

}  // namespace

bool PollEvent(Event& event) {
  Listen();
  if (Queue().empty()) return false;
  event = Queue().front();
  Queue().pop_front();
  return true;
}

void WaitForEvent(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

void PushEvent(const Event& event) { Queue().push_back(event); }

void ShowCursor(bool shown) {
  EM_ASM({
    const canvas = document.getElementById('canvas');
    if (canvas) canvas.style.cursor = $0 ? "auto" : "none";
  }, shown);
}

void ShowMessage(bool, const char* caption, const char* text) {
  EM_ASM({
    if (Module.morvane && Module.morvane.showMessage) {
      Module.morvane.showMessage(UTF8ToString($0), UTF8ToString($1));
    }
  }, caption, text);
}

}  // namespace compat::host
