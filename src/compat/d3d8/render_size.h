// Sizes of the real back buffer behind the device's: how the picture's shape fits a window,
// and which OpenGL renderers draw in software (where more pixels cost frames).
#pragma once

#include <string_view>

#include "compat/host/host.h"

namespace compat::d3d8 {

struct PixelSize {
  int width = 0;
  int height = 0;

  bool operator==(const PixelSize&) const = default;
};

// The largest size with exactly the shape's proportions, in whole steps of the shape's
// smallest form (4 x 3 for 640 x 480), that fits in the area: 1440 x 1080 in 1920 x 1080.
// Never smaller than the shape itself: a small window shows the picture scaled down instead.
PixelSize LargestFit(PixelSize shape, PixelSize area);

// Where a picture of that size is shown in an area: the largest rectangle of its shape that fits
// (sizes rounded down), centred, with bars on the two sides that are left over.
host::Box CentredFit(PixelSize picture, PixelSize area);

// True for Mesa's llvmpipe, softpipe and swrast, and for SwiftShader (the browsers' GPU when there
// is none), whose every pixel costs CPU time.
bool IsSoftwareRenderer(std::string_view renderer);

// Real pixels per pixel of the device, in x and y.
struct PixelScale {
  float x = 1.0f;
  float y = 1.0f;
};

inline PixelScale ScaleBetween(PixelSize device, PixelSize real) {
  return {static_cast<float>(real.width) / static_cast<float>(device.width),
          static_cast<float>(real.height) / static_cast<float>(device.height)};
}

}  // namespace compat::d3d8
