/*
 * Opens a scratch context through the host and asks it for the largest back buffer side, the most
 * samples and the renderer name, leaving known false when its OpenGL version is too low.
 */
#include "compat/d3d8/gl_limits.h"

#include <algorithm>

#include "compat/d3d8/gl_api.h"
#include "compat/host/host.h"

namespace compat::d3d8 {
namespace {

void AskContext(void* user) {
  GlLimits& limits = *static_cast<GlLimits*>(user);
  if (host::GlVersion() < host::GlVersionNeeded()) return;
  GLint renderbuffer = 0;
  GLint viewport[2] = {0, 0};
  GLint samples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  limits.known = true;
  // A back buffer must fit both the renderbuffer and viewport limits, so the smallest is taken.
  limits.largestSize = std::min({renderbuffer, viewport[0], viewport[1]});
  limits.mostSamples = samples;
  // A null renderer string becomes empty.
  limits.renderer = renderer ? renderer : "";
}

}  // namespace

GlLimits QueryGlLimits() {
  GlLimits limits;
  host::WithScratchContext(AskContext, &limits);
  return limits;
}

}  // namespace compat::d3d8
