#include "compat/d3d8/render_size.h"

#include <algorithm>
#include <numeric>

#include "compat/run_config.h"

namespace compat::d3d8 {

PixelSize LargestFit(PixelSize shape, PixelSize area) {
  if (shape.width <= 0 || shape.height <= 0) return shape;
  const int divisor = std::gcd(shape.width, shape.height);
  const PixelSize step{shape.width / divisor, shape.height / divisor};
  const int steps = std::min(std::max(area.width, 0) / step.width,
                             std::max(area.height, 0) / step.height);
  if (steps < divisor) return shape;
  return {step.width * steps, step.height * steps};
}

PixelSize FollowingSize(PixelSize device, PixelSize drawable, bool software) {
  return software ? device : LargestFit(device, drawable);
}

int SamplesFor(int asked, bool software, int most) {
  if (asked == kAutomaticSamples) return software ? 0 : std::min(kAutomaticSampleCount, most);
  return asked <= most ? asked : kSamplesRefused;
}

PixelScale DetailScaleFor(PixelScale now, PixelSize device, PixelSize desktop, bool followsWindow,
                          bool software) {
  if (!followsWindow || software || desktop.width <= 0 || desktop.height <= 0) return now;
  const PixelScale most = ScaleBetween(device, LargestFit(device, desktop));
  return {std::max(now.x, most.x), std::max(now.y, most.y)};
}

host::Box CentredFit(PixelSize picture, PixelSize area) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  int width = area.width;
  int height = area.width * picture.height / picture.width;
  if (height > area.height) {
    height = area.height;
    width = area.height * picture.width / picture.height;
  }
  return {(area.width - width) / 2, (area.height - height) / 2, width, height};
}

bool IsSoftwareRenderer(std::string_view renderer) {
  for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
    if (renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace compat::d3d8
