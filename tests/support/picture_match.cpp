#include "support/picture_match.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace test_support {
namespace {

constexpr int kChannels = 3;
constexpr double kWorstDifference = 255.0;

double Channel(const Picture& picture, int x, int y, int channel) {
  x = std::clamp(x, 0, picture.width - 1);
  y = std::clamp(y, 0, picture.height - 1);
  return picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * kChannels + channel];
}

// Linear between the four pixel centres around (x, y), in pixel units.
double Sample(const Picture& picture, double x, double y, int channel) {
  const double left = std::floor(x - 0.5);
  const double top = std::floor(y - 0.5);
  const double across = x - 0.5 - left;
  const double down = y - 0.5 - top;
  const int l = static_cast<int>(left);
  const int t = static_cast<int>(top);
  const double upper = Channel(picture, l, t, channel) * (1.0 - across) +
                       Channel(picture, l + 1, t, channel) * across;
  const double lower = Channel(picture, l, t + 1, channel) * (1.0 - across) +
                       Channel(picture, l + 1, t + 1, channel) * across;
  return upper * (1.0 - down) + lower * down;
}

Picture Remapped(const Picture& picture, bool flipRows, bool flipColumns) {
  Picture out = picture;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int fromX = flipColumns ? picture.width - 1 - x : x;
      const int fromY = flipRows ? picture.height - 1 - y : y;
      for (int c = 0; c < kChannels; ++c) {
        out.rgb[(static_cast<std::size_t>(y) * picture.width + x) * kChannels + c] =
            picture.rgb[(static_cast<std::size_t>(fromY) * picture.width + fromX) * kChannels + c];
      }
    }
  }
  return out;
}

}  // namespace

double MeanDifferenceInBox(const Picture& picture, const Picture& screenshot, const Box& box) {
  if (box.Empty() || picture.width <= 0 || picture.height <= 0 || box.left < 0 || box.top < 0 ||
      box.right >= screenshot.width || box.bottom >= screenshot.height) {
    return kWorstDifference;
  }
  const double scaleX = static_cast<double>(box.Width()) / picture.width;
  const double scaleY = static_cast<double>(box.Height()) / picture.height;
  double total = 0.0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const double atX = box.left + (x + 0.5) * scaleX;
      const double atY = box.top + (y + 0.5) * scaleY;
      for (int c = 0; c < kChannels; ++c) {
        total += std::abs(Sample(screenshot, atX, atY, c) - Channel(picture, x, y, c));
      }
    }
  }
  return total / (static_cast<double>(picture.width) * picture.height * kChannels);
}

Picture UpsideDown(const Picture& picture) { return Remapped(picture, true, false); }

Picture Mirrored(const Picture& picture) { return Remapped(picture, false, true); }

}  // namespace test_support
