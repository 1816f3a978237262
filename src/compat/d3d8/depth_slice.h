// The part of the depth buffer's range that draws use now (see GlBackBuffer::CurrentDepthSlice):
// Direct3D depth d is stored as base + width d.
#pragma once

namespace compat::d3d8 {

struct DepthSlice {
  float base = 0.0f;
  float width = 1.0f;
  // Every depth stored is at or beyond the slice's far end, as after a clear to the far plane
  // with nothing drawn since: a draw in the slice passes a less-or-equal test everywhere.
  bool onlyFarther = false;
};

// How many slices the depth range is cut into. Each holds 2^16 depth steps of a 24-bit
// buffer, as many as the 16-bit buffer the show asks for.
inline constexpr int kDepthSlices = 256;

}  // namespace compat::d3d8
