/*
 * Builds a report with one line each for SDL, libmpg123 and libjpeg-turbo. It adds the OpenGL
 * renderer only when an X11, Wayland or SDL video driver variable is set, so no GL query is tried
 * when no display is named.
 */
#include "compat/library_versions.h"

#include <SDL2/SDL.h>
#include <mpg123.h>

#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstdlib>

#include <jpeglib.h>

#include "compat/d3d8/gl_limits.h"

namespace compat {
namespace {

// Set means present and non-empty, so an empty DISPLAY counts as unset.
bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The SDL actually loaded at run time, which can differ from the headers.
std::string SdlVersion() {
  SDL_version version;
  SDL_GetVersion(&version);
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.patch);
}

// LIBJPEG_TURBO_VERSION_NUMBER is MMMmmmppp.
std::string JpegVersion() {
  // For example, 2001002 gives 2.1.2.
  constexpr int kNumber = LIBJPEG_TURBO_VERSION_NUMBER;
  return std::to_string(kNumber / 1000000) + "." + std::to_string(kNumber / 1000 % 1000) + "." +
         std::to_string(kNumber % 1000);
}

}  // namespace

std::string LibraryVersions() {
  std::string text = "SDL " + SdlVersion() + "\n";
  // This libmpg123 tells no release number, only the version of its interface.
  text += "libmpg123 (API " + std::to_string(MPG123_API_VERSION) + ")\n";
  text += "libjpeg-turbo " + JpegVersion() + "\n";
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER")) {
    const d3d8::GlLimits limits = d3d8::QueryGlLimits();
    text += "OpenGL: " + (limits.known ? limits.renderer : std::string("none usable")) + "\n";
  }
  return text;
}

}  // namespace compat
