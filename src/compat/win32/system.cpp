// Cursor, message boxes and the multimedia timer.
#include <cstdio>
#include <cstring>

#include "compat/clock.h"
#include "compat/explained_failure.h"
#include "compat/host/host.h"
#include "compat/run_config.h"
#include "compat/win32/win32.h"

HCURSOR SetCursor(HCURSOR cursor) {
  // The show only ever hides the cursor; no cursor handle is ever made.
  compat::host::ShowCursor(cursor != nullptr);
  return nullptr;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  const char* body = text ? text : "";
  const std::size_t length = std::strlen(body);
  const bool error = (type & MB_ICONERROR) != 0;
  // After the program's own line on what failed, the box's general words would only repeat it.
  if (!(error && compat::FailureExplained())) {
    std::fprintf(stderr, "%s\n%s%s", caption ? caption : "Error", body,
                 (length > 0 && body[length - 1] == '\n') ? "" : "\n");
    std::fflush(stderr);
  }
  if (compat::CurrentRunConfig().onScreenMessages) {
    compat::host::ShowMessage(error, caption ? caption : "", body);
  }
  return 1;  // IDOK
}

DWORD timeGetTime() { return compat::ClockMilliseconds(); }
