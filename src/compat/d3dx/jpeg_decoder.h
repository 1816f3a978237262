// JPEG files, turned into opaque RGB: through libjpeg-turbo on the desktop (baseline and
// progressive; greyscale, YCbCr/RGB and CMYK/YCCK, Adobe's inverted CMYK included), through the
// browser's own decoder on the web.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/d3dx/image.h"

namespace compat::d3dx {

// False, with `image` unspecified, for anything libjpeg refuses, for data that ends early or
// is damaged (libjpeg would only warn and paint grey), and for pictures beyond the size caps.
bool DecodeJpeg(const std::uint8_t* bytes, std::size_t size, Image& image);

}  // namespace compat::d3dx
