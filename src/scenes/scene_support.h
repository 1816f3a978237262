// What every scene does the same way.
#pragma once

#include "base/status.h"
#include "compat/win32/win32.h"

// A draw that fails does not stop the frame: its text goes to the debugger output.
inline void ReportDraw(StatusCode status) {
  if (status < 0) OutputDebugStringA(StatusText(status));
}

// Frees an object the scene owns and leaves its pointer null.
template <class T>
void DeleteOwned(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}
