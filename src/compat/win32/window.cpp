// Window classes, windows and their properties, over the platform's windows.
#include <algorithm>
#include <cstring>
#include <string>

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

}  // namespace

host::Window* NativeWindowOf(HWND window) { return Live(window) ? window->native : nullptr; }

bool IsMinimised(HWND window) { return Live(window) && window->minimised; }

const std::deque<HWND>& LiveWindows() { return Windows(); }

HWND FindWindowByNativeId(unsigned nativeId) {
  for (HWND window : Windows()) {
    if (window->nativeId == nativeId) return window;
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
  if (!compat::host::AcquireVideo()) return nullptr;

  compat::host::WindowRequest request;
  request.title = windowName ? windowName : "";
  request.x = x;
  request.y = y;
  request.width = width;
  request.height = height;
  request.popup = (style & WS_POPUP) != 0;
  request.topmost = (exStyle & WS_EX_TOPMOST) != 0;
  compat::host::Window* native = compat::host::CreateWindow(request);
  if (!native) {
    compat::host::ReleaseVideo();
    return nullptr;
  }
  HWND window = new HWND__;
  window->native = native;
  window->nativeId = compat::host::WindowId(native);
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
  compat::host::DestroyWindow(window->native);
  delete window;
  compat::host::ReleaseVideo();
  return TRUE;
}

BOOL IsWindow(HWND window) { return Live(window) ? TRUE : FALSE; }

BOOL ShowWindow(HWND window, int command) {
  using compat::host::ShowCommand;
  if (!Live(window)) return FALSE;
  const bool wasVisible = compat::host::IsVisible(window->native);
  switch (command) {
    case SW_HIDE:
      compat::host::ShowWindow(window->native, ShowCommand::Hide);
      break;
    case SW_MINIMIZE:
      // Some platforms (an off-screen driver, a page) never report it, so the state is kept here.
      compat::host::ShowWindow(window->native, ShowCommand::Minimise);
      window->minimised = true;
      break;
    case SW_RESTORE:
      compat::host::ShowWindow(window->native, ShowCommand::Restore);
      window->minimised = false;
      break;
    default:
      compat::host::ShowWindow(window->native, ShowCommand::Show);
      break;
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL) {
  if (!Live(window) || width <= 0 || height <= 0) return FALSE;
  compat::host::MoveWindow(window->native, x, y, width, height);
  return TRUE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  if (!Live(window)) return FALSE;
  compat::host::SetTitle(window->native, text ? text : "");
  return TRUE;
}

int GetWindowTextA(HWND window, LPSTR text, int maxCount) {
  if (!Live(window) || !text || maxCount <= 0) return 0;
  const std::string title = compat::host::Title(window->native);
  const int length = std::min(static_cast<int>(title.size()), maxCount - 1);
  std::memcpy(text, title.data(), static_cast<std::size_t>(length));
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
