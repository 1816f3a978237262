// What the machine's OpenGL can draw, asked of a context on a hidden window before the show
// opens anything, so that a size or a multisampling it cannot do is refused up front.
#pragma once

#include <string>

namespace compat::d3d8 {

struct GlLimits {
  bool known = false;     // false when no OpenGL 3.3 core context could be had to ask
  int largestSize = 0;    // the widest or tallest back buffer it can draw into
  int mostSamples = 0;    // the most multisampling it offers
  std::string renderer;
};

GlLimits QueryGlLimits();

}  // namespace compat::d3d8
