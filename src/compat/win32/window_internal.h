// What the other stand-ins need to know about a window: the platform's window under it and
// whether it is minimised (a minimised full-screen window loses its Direct3D device).
#pragma once

#include <deque>
#include <map>
#include <string>

#include "compat/host/host.h"
#include "compat/win32/win32.h"

struct HWND__ {
  compat::host::Window* native = nullptr;
  unsigned nativeId = 0;
  std::string className;
  WNDPROC procedure = nullptr;
  std::map<std::string, HANDLE> properties;
  std::deque<MSG> queue;
  bool minimised = false;
};

namespace compat::win32 {

host::Window* NativeWindowOf(HWND window);
bool IsMinimised(HWND window);

// Every live window, for events that are not addressed to one (a quit request).
const std::deque<HWND>& LiveWindows();
HWND FindWindowByNativeId(unsigned nativeId);

}  // namespace compat::win32
