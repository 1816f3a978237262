// The page's canvas, the one window a browser build has.
#pragma once

namespace compat::host {

inline constexpr const char* kCanvasSelector = "#canvas";
inline constexpr unsigned kCanvasWindowId = 1;

}  // namespace compat::host
