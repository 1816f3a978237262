// The message queue of each window, filled from the platform's events: a close request, Escape
// and the other keys, mouse movement (which asks the window for its cursor) and minimising.
#include "compat/host/host.h"
#include "compat/run_config.h"
#include "compat/win32/window_internal.h"

namespace compat::win32 {
namespace {

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr LPARAM HTCLIENT = 1;
// How long GetMessage sleeps between looks at an empty queue.
constexpr int kWaitMilliseconds = 10;

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window) window->queue.push_back({window, message, wParam, lParam, timeGetTime(), {0, 0}});
}

void Translate(const host::Event& event) {
  if (event.type == host::EventType::Quit) {  // Ctrl+C or the session ending: every window closes
    for (HWND window : LiveWindows()) Post(window, WM_CLOSE, 0, 0);
    return;
  }
  HWND window = FindWindowByNativeId(event.windowId);
  if (!window) return;
  switch (event.type) {
    case host::EventType::Close:
      Post(window, WM_CLOSE, 0, 0);
      break;
    case host::EventType::Minimised:
      window->minimised = true;
      Post(window, WM_SIZE, SIZE_MINIMIZED, 0);
      break;
    case host::EventType::Restored:
      window->minimised = false;
      Post(window, WM_SIZE, SIZE_RESTORED, 0);
      break;
    case host::EventType::KeyDown:
      Post(window, WM_KEYDOWN, event.virtualKey, 0);
      break;
    case host::EventType::MouseMoved:
      Post(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT);
      break;
    case host::EventType::Quit:
      break;
  }
}

void PumpEvents() {
  host::Event event;
  while (host::PollEvent(event)) Translate(event);
}

// The first queued message for the window, or for any window when none is named.
MSG* FirstMessage(HWND filter) {
  for (HWND window : LiveWindows()) {
    if ((!filter || filter == window) && !window->queue.empty()) return &window->queue.front();
  }
  return nullptr;
}

}  // namespace
}  // namespace compat::win32

void compat::RequestQuit() {
  for (HWND window : win32::LiveWindows()) win32::Post(window, WM_CLOSE, 0, 0);
}

using compat::win32::FirstMessage;
using compat::win32::PumpEvents;

BOOL PeekMessageA(MSG* message, HWND window, UINT, UINT, UINT removeMessage) {
  PumpEvents();
  MSG* first = FirstMessage(window);
  if (!first) return FALSE;
  if (message) *message = *first;
  if (removeMessage & PM_REMOVE) first->hwnd->queue.pop_front();
  return TRUE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT, UINT) {
  PumpEvents();
  MSG* first = FirstMessage(window);
  while (!first) {
    if (!compat::host::VideoRunning() || (window && !IsWindow(window))) return -1;
    compat::host::WaitForEvent(compat::win32::kWaitMilliseconds);
    PumpEvents();
    first = FirstMessage(window);
  }
  const MSG taken = *first;
  first->hwnd->queue.pop_front();
  if (message) *message = taken;
  return taken.message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (!message || !IsWindow(message->hwnd)) return 0;
  return message->hwnd->procedure(message->hwnd, message->message, message->wParam,
                                  message->lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return 0;
  return window->procedure(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window)) return FALSE;
  compat::win32::Post(window, message, wParam, lParam);
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

namespace compat::win32_testing {
namespace {

void Push(host::EventType type, HWND window, WPARAM virtualKey = 0) {
  host::Event event;
  event.type = type;
  event.windowId = IsWindow(window) ? window->nativeId : 0;
  event.virtualKey = static_cast<unsigned>(virtualKey);
  host::PushEvent(event);
}

}  // namespace

void SimulateKeyPress(HWND window, WPARAM virtualKey) {
  Push(host::EventType::KeyDown, window, virtualKey);
}

void SimulateCloseRequest(HWND window) { Push(host::EventType::Close, window); }

void SimulateQuitRequest() { Push(host::EventType::Quit, nullptr); }

void SimulateMouseMove(HWND window) { Push(host::EventType::MouseMoved, window); }

}  // namespace compat::win32_testing
