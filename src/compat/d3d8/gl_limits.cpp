#include "compat/d3d8/gl_limits.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "compat/d3d8/gl_backbuffer.h"
#include "compat/win32/window_internal.h"

namespace compat::d3d8 {
namespace {

GlLimits AskContext() {
  GlLimits limits;
  if (epoxy_gl_version() < 33) return limits;
  GLint renderbuffer = 0;
  GLint viewport[2] = {0, 0};
  GLint samples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  limits.known = true;
  limits.largestSize = std::min({renderbuffer, viewport[0], viewport[1]});
  limits.mostSamples = samples;
  limits.renderer = renderer ? renderer : "";
  return limits;
}

}  // namespace

GlLimits QueryGlLimits() {
  if (!win32::AcquireVideo()) return {};
  RequestGlAttributes();
  GlLimits limits;
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window) {
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      limits = AskContext();
      SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
  }
  win32::ReleaseVideo();
  return limits;
}

}  // namespace compat::d3d8
