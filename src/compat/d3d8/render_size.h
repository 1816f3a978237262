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

// What the back buffer of a window-following device draws at: the largest fit of its shape in
// the window's drawable on a GPU; the device's own size on a software rasteriser, where every
// extra pixel costs frames.
PixelSize FollowingSize(PixelSize device, PixelSize drawable, bool software);

// Multisampling of a back buffer, given what was asked (a count, or kAutomaticSamples), the
// rasteriser and the most its driver offers: for automatic, kAutomaticSampleCount (or the most)
// on a GPU and none in software. kSamplesRefused when more are asked than offered.
inline constexpr int kAutomaticSampleCount = 4;
inline constexpr int kSamplesRefused = -1;
int SamplesFor(int asked, bool software, int most);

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

// The scale that textures are worth making for: the present one, or for a device that follows
// its window on a GPU, the most the window can come to show (its desktop, when known: {0, 0}
// when not). Textures are made once, and a window enlarged later would otherwise show them soft.
PixelScale DetailScaleFor(PixelScale now, PixelSize device, PixelSize desktop, bool followsWindow,
                          bool software);

}  // namespace compat::d3d8
