// The OpenGL state a draw needs, worked out from the device's render and stage states, and a
// cache that only makes the OpenGL calls for what changed since the last draw.
#pragma once

#include <optional>

#include "compat/d3d8/depth_slice.h"
#include "compat/d3d8/device_state.h"
#include "compat/d3d8/render_size.h"

namespace compat::d3d8 {

struct GlPipelineState {
  bool depthTest;
  unsigned depthFunction;
  bool depthWrite;
  bool blend;
  unsigned sourceFactor;
  unsigned destinationFactor;
  bool cull;
  unsigned culledFace;
  unsigned minFilter;
  unsigned magFilter;
  unsigned wrapS;
  unsigned wrapT;
  int viewport[4];  // x, y from the top, width, height, in real pixels
  float depthRange[2];

  bool operator==(const GlPipelineState&) const = default;
};

// scale: real pixels of the back buffer per pixel of the device; depth: the slice the draw goes
// to, where a depth test that cannot fail is left off.
GlPipelineState TranslateState(const DeviceState& state, PixelScale scale, DepthSlice depth);

class GlStateCache {
 public:
  void Apply(const GlPipelineState& wanted, unsigned sampler);
  // Someone else changed OpenGL state: apply everything at the next draw.
  void Invalidate() { current_.reset(); }

 private:
  std::optional<GlPipelineState> current_;
};

}  // namespace compat::d3d8
