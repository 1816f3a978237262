// The OpenGL state a draw needs, worked out from the device's render and stage states, and a
// cache that only makes the OpenGL calls for what changed since the last draw.
#pragma once

#include <optional>

#include "compat/d3d8/device_state.h"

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
  int viewport[4];  // x, y from the bottom, width, height
  float depthRange[2];

  bool operator==(const GlPipelineState&) const = default;
};

GlPipelineState TranslateState(const DeviceState& state, int backBufferHeight);

class GlStateCache {
 public:
  void Apply(const GlPipelineState& wanted, unsigned sampler);
  // Someone else changed OpenGL state: apply everything at the next draw.
  void Invalidate() { current_.reset(); }

 private:
  std::optional<GlPipelineState> current_;
};

}  // namespace compat::d3d8
