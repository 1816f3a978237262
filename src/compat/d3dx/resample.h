// Scaling a decoded picture to the size a texture is made at.
#pragma once

#include <cstdint>

#include "compat/d3dx/image.h"

namespace compat::d3dx {

// Triangle (tent) filter, applied separably in floating point to each of the four channels:
// a destination pixel is the weighted mean of the source pixels under a tent centred on it
// whose radius is max(1, source size / destination size) source pixels, so shrinking averages
// and enlarging interpolates linearly. Samples beyond the edges are left out and the weights
// of the rest renormalised. The same size gives the picture back unchanged. Width and height
// must be at least 1; the source must hold at least one pixel.
Image ResampleTriangle(const Image& source, std::uint32_t width, std::uint32_t height);
// The same; a picture already at the size is moved through rather than copied.
Image ResampleTriangle(Image&& source, std::uint32_t width, std::uint32_t height);

}  // namespace compat::d3dx
